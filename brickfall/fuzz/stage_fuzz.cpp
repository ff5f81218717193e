// libFuzzer entry: the stage-file reader on arbitrary bytes either refuses the file and changes
// nothing, or accepts it with a moving ball and every cell valid.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "stage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool new_game : {true, false}) {
        brickfall::Stage stage;
        stage.lives = 2;
        stage.cells[7] = {3, brickfall::kBonus};
        const brickfall::Stage before = stage;
        if (stage.LoadText(bytes, new_game)) {
            if (stage.StartSpeed() <= 0 || stage.lives < 2 || stage.lives > 11) {
                std::abort();
            }
            for (const brickfall::StageCell& c : stage.cells) {
                if (c.hitPoints < 0 || c.hitPoints > 7 || c.kind < 0 || c.kind > 2 ||
                    (c.kind != brickfall::kNormal && c.hitPoints == 0)) {
                    std::abort();
                }
            }
        } else if (stage.StageParam != before.StageParam || stage.lives != before.lives ||
                   stage.cells[7].hitPoints != 3) {
            std::abort();
        }
    }
    return 0;
}
