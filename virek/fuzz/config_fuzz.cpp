// libFuzzer entry: config.txt's reader on arbitrary bytes. Whatever it reads, writing those
// settings and reading the file back gives the same settings.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const virek::Settings read =
        virek::ParseSettingsFile({reinterpret_cast<const char*>(data), size});
    const virek::Settings again = virek::ParseSettingsFile(virek::FormatSettings(read));
    if (again.match_mode != read.match_mode || again.computer_player != read.computer_player) {
        std::abort();
    }
    return 0;
}
