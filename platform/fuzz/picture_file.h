#pragma once
// A fuzz input as a picture file on disk, for loaders that take a path: one file per process,
// rewritten for every input and removed at exit.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform::fuzz {

inline const std::string& PictureFilePath() {
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() /
                               ("picture_fuzz_" + std::to_string(getpid()) + ".pic"))
                                  .string();
        std::atexit([] { std::remove(PictureFilePath().c_str()); });
        return p;
    }();
    return path;
}

// Writes the bytes as the picture file; aborts when the file cannot be written, since every
// later load would then test a missing file.
inline const char* WritePictureFile(const std::uint8_t* data, std::size_t size) {
    const std::string& path = PictureFilePath();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size) ||
        std::fclose(f) != 0) {
        std::abort();
    }
    return path.c_str();
}

}  // namespace platform::fuzz
