// Reading a stage file from the working directory (the parsing is in stage.cpp).
#include <vector>

#include "platform/fs.h"
#include "platform/image/image.h"
#include "stage.h"

namespace brickfall {

bool Stage::Load(std::string_view file_name, bool new_game, std::string* why) {
    std::vector<std::uint8_t> bytes;
    platform::image::LoadFailure failure = platform::image::LoadFailure::None;
    if (!platform::image::ReadFileBytes(platform::GamePath(file_name), &bytes, &failure)) {
        if (why != nullptr) {
            *why = platform::image::Describe(failure);
        }
        return false;
    }
    return LoadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    new_game, why);
}

}  // namespace brickfall
