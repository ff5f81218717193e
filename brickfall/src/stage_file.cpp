// Reading a stage file from the working directory (the parsing is in stage.cpp).
#include <string>

#include "platform/fs.h"
#include "stage.h"

namespace brickfall {

bool Stage::Load(std::string_view file_name, bool new_game, std::string* why) {
    std::string bytes;
    const platform::FileRead read =
        platform::ReadDataFile(file_name, platform::kTextDataFileMaxBytes, &bytes);
    if (!read.ok()) {
        if (why != nullptr) {
            *why = read.why;
        }
        return false;
    }
    return LoadText(bytes, new_game, why);
}

}  // namespace brickfall
