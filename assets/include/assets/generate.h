#pragma once
// Writing a game's registered files into a directory.
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace assets {

// "data\\bg.png" -> <out>/data/bg.png.
std::filesystem::path OutputPath(const std::filesystem::path& out_dir, std::string_view game_path);

struct GenerateStats {
    int written = 0;    // new or changed files
    int unchanged = 0;  // files whose bytes were already there
    int failed = 0;
};

// Builds every file of the game and writes those whose bytes differ from what is on disk
// (through a temporary file and a rename). Failures are reported on log, one line each.
GenerateStats GenerateGame(const std::string& game, const std::filesystem::path& out_dir,
                           std::ostream& log);

}  // namespace assets
