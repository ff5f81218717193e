#pragma once
// Loaded font files. FreeType objects are touched only under FreeTypeMutex().
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>
#include <string>

namespace platform::text::detail {

std::mutex& FreeTypeMutex();

// One opened face of a font file, shared by every size made from it.
class FaceSource {
  public:
    FaceSource(FT_Face face, std::string family, std::string path, bool monospaced);
    ~FaceSource();
    FaceSource(const FaceSource&) = delete;
    FaceSource& operator=(const FaceSource&) = delete;

    FT_Face face() const { return face_; }
    const std::string& family() const { return family_; }
    const std::string& path() const { return path_; }
    bool monospaced() const { return monospaced_; }

  private:
    FT_Face face_;
    std::string family_;
    std::string path_;
    bool monospaced_;
};

// Resolves a requested face name to a loaded face, with fallbacks and one stderr line per
// problem. Results (also failures) are remembered per name. Null when no face can be loaded.
std::shared_ptr<FaceSource> ResolveFace(const std::string& requested_name);

}  // namespace platform::text::detail
