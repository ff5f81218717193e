// asset_generator --game <name> --out <dir>: writes every file the game reads under <dir>.
#include <cstring>
#include <iostream>
#include <string>

#include "assets/generate.h"

int main(int argc, char** argv) {
    std::string game;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        // A flag with no value after it, or any unknown argument, ends in the usage message with
        // exit code 2; a repeated flag keeps its last value.
        if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) {
            game = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::cerr << "usage: asset_generator --game <name> --out <dir>\n";
            return 2;
        }
    }
    if (game.empty() || out.empty()) {
        std::cerr << "usage: asset_generator --game <name> --out <dir>\n";
        return 2;
    }
    const assets::GenerateStats stats = assets::GenerateGame(game, out, std::cerr);
    // Exit code 1 means at least one asset failed; unchanged files count as success.
    return stats.failed == 0 ? 0 : 1;
}
