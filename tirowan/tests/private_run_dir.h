#pragma once
// A working directory of the test's own with a copy of the game's pictures (data/), so that
// tests which let the game write data\score.txt do not meet each other when run in parallel.
#include <filesystem>
#include <string>

namespace tirowan {

class PrivateRunDir {
  public:
    explicit PrivateRunDir(const std::string& name)
        : original_(std::filesystem::current_path()), dir_(original_ / ("run_" + name)) {
        namespace fs = std::filesystem;
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        if (fs::is_directory(original_ / "data")) {
            for (const fs::directory_entry& f : fs::directory_iterator(original_ / "data")) {
                if (f.is_regular_file() && f.path().filename() != "score.txt") {
                    fs::copy_file(f.path(), dir_ / "data" / f.path().filename());
                }
            }
        }
        fs::current_path(dir_);
    }
    ~PrivateRunDir() {
        std::filesystem::current_path(original_);
        std::filesystem::remove_all(dir_);
    }
    PrivateRunDir(const PrivateRunDir&) = delete;
    PrivateRunDir& operator=(const PrivateRunDir&) = delete;

    // The directory the test started in (kept files go there).
    const std::filesystem::path& Original() const { return original_; }

  private:
    std::filesystem::path original_;
    std::filesystem::path dir_;
};

}  // namespace tirowan
