#include "win_main.h"

#include <unistd.h>

#include <string>

#include "launch_dialog.h"
#include "log_writer.h"
#include "settings_file.h"

namespace quorvane {
namespace {

std::string CurrentDirectory() {
    std::string buffer(256, '\0');
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (buffer.size() > (1u << 20)) {
            return ".";
        }
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    return buffer;
}

}  // namespace

int WinMain(platform::InstanceHandle /*instance*/) {
    SetStartupDirectory(CurrentDirectory());
    if (RunLaunchDialog() != 0) {
        return 0;
    }
    OpenLog(LiveSettings());
    // The window, the engine and the frame loop follow here.
    CloseLog();
    return 0;
}

}  // namespace quorvane
