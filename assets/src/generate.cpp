/*
 * Turns every registered asset of one game into files under an output directory. Each entry's
 * bytes are built through the registry and compared with the file already on disk, and only files
 * that differ are written, with parent folders created first. Failures are logged and counted but
 * never stop the loop, so one bad asset does not block the rest.
 */
#include "assets/generate.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "assets/registry.h"
#include "platform/image/image.h"

namespace assets {
namespace {

bool SameBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file counts as different, so it gets written.
    if (!in) {
        return false;
    }
    std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    return old == bytes;
}

}  // namespace

std::filesystem::path OutputPath(const std::filesystem::path& out_dir, std::string_view game_path) {
    // Backslashes become slashes, so "Data\Back\game.bmp" lands in out_dir/Data/Back/game.bmp on
    // every platform.
    std::string relative(game_path);
    for (char& c : relative) {
        if (c == '\\') {
            c = '/';
        }
    }
    return out_dir / relative;
}

GenerateStats GenerateGame(const std::string& game, const std::filesystem::path& out_dir,
                           std::ostream& log) {
    GenerateStats stats;
    for (const AssetEntry& entry : AssetsOfGame(game)) {
        std::vector<std::uint8_t> bytes;
        if (!BuildAssetBytes(entry, &bytes)) {
            log << "asset_generator: " << game << ": cannot build " << entry.path << "\n";
            ++stats.failed;
            continue;
        }
        const std::filesystem::path path = OutputPath(out_dir, entry.path);
        if (SameBytes(path, bytes)) {
            ++stats.unchanged;
            continue;
        }
        std::error_code ec;
        // The error is ignored here; a directory that could not be made shows up as the write
        // failure below.
        std::filesystem::create_directories(path.parent_path(), ec);
        if (!platform::image::WriteFileBytes(path.string(), bytes)) {
            log << "asset_generator: " << game << ": cannot write " << path.string() << "\n";
            ++stats.failed;
            continue;
        }
        ++stats.written;
    }
    return stats;
}

}  // namespace assets
