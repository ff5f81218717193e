/*
 * Makes the folder of the running executable the working directory, so relative file names resolve
 * beside the program. It reads the /proc/self/exe link, then changes to that path's parent. Either
 * failure prints a start-up line and returns false, and the working directory is left as it was.
 */
#include "platform/program_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {

bool EnterProgramFolder() {
    std::error_code error;
    // The error_code overload reports failure through error instead of throwing.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        std::fprintf(stderr,
                     "start-up: the program's folder is unknown (%s); files are looked for in "
                     "the working directory\n",
                     error.message().c_str());
        return false;
    }
    const std::filesystem::path folder = program.parent_path();
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr,
                     "start-up: cannot enter the program's folder %s (%s); files are looked for "
                     "in the working directory\n",
                     folder.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace platform
