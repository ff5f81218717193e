// Reading a stage file from the working directory (the parsing is in stage.cpp).
#include <vector>

#include "platform/fs.h"
#include "platform/image/image.h"
#include "stage.h"

namespace brickfall {

bool Stage::Load(std::string_view file_name, bool new_game) {
    std::vector<std::uint8_t> bytes;
    if (!platform::image::ReadFileBytes(platform::GamePath(file_name), &bytes)) {
        return false;
    }
    return LoadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    new_game);
}

}  // namespace brickfall
