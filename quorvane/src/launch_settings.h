#pragma once
// The launch settings: filled from custom.ini and the launch dialog, then fixed for the run.
#include <cstdint>

namespace quorvane {

struct LaunchSettings {
    std::int32_t USE_JOYPAD = 0;
    std::int32_t LOG = 0;
    std::int32_t READ_SOUND = 0;
    std::int32_t USE_3DSOUND = 0;
    std::int32_t NETWORK = 0;
    std::int32_t UPDATA_LOCAL = 0;
    std::int32_t UPDATA_SERVER = 0;
    std::int32_t CHOSE_FTP = 0;
    std::int32_t WINDOWMODE = 0;  // 0 window, 1 full screen
    std::int32_t NETSTATE = 0;
    char NAME[50] = {};
    char HOST_NAME[50] = {};
    char FTP_NAME[50] = {};
    char FTP_USER[50] = {};
    char FTP_PASS[50] = {};
    std::int32_t SLIDER_BGM = 0;
    std::int32_t SLIDER_SE = 0;
    std::int32_t MAXPLAYER = 0;
    char IPADDRESS1[20] = {};
    std::int32_t PORT = 0;
};

// The live settings of this run.
LaunchSettings& LiveSettings();

}  // namespace quorvane
