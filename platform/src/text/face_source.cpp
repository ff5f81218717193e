/*
 * Finds and opens the FreeType face for a requested face name, keeping one FaceSource per name for
 * the life of the process. ResolveFace looks the name up under FreeTypeMutex and, on a miss, calls
 * ResolveUncached. That tries the name itself when it is not a known face name, then the mapped
 * and fallback families through fontconfig, then any Japanese face, then any face at all. It logs
 * to stderr when it had to substitute or found nothing. FreeType and fontconfig are each
 * initialised once, lazily.
 */
#include "text/face_source.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "text/face_names.h"

namespace platform::text::detail {
namespace {

struct FaceFile {
    std::string family;
    std::string path;
    int index = 0;
};

FT_Library Library() {
    // The static is initialised once. If FreeType fails, null is kept for good, and Load then
    // returns null without recording a problem.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            std::fprintf(stderr, "text: FreeType could not be initialised; no text is drawn\n");
            return static_cast<FT_Library>(nullptr);
        }
        return lib;
    }();
    return library;
}

// Fontconfig's configuration is released at exit so that leak checkers stay quiet; every
// pattern made here is destroyed before the call returns, and faces hold no fontconfig objects.
bool InitFontconfig() {
    // FcFini is registered with atexit only when FcInit succeeded.
    static const bool ok = [] {
        if (!FcInit()) {
            return false;
        }
        std::atexit(FcFini);
        return true;
    }();
    return ok;
}

// Comparing normalised names means differences in case, spaces or full-width letters do not
// matter.
bool SameFamily(std::string_view a, std::string_view b) {
    return NormalizeFaceName(a) == NormalizeFaceName(b);
}

// The installed face closest to a pattern (which this destroys); null when there is none.
FcPattern* BestMatch(FcPattern* pattern) {
    // The configuration and default substitutions are applied to the pattern before FcFontMatch,
    // as fontconfig expects.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// The installed file of exactly this family (any of its names), through fontconfig.
std::optional<FaceFile> FindFamily(const std::string& family) {
    if (!InitFontconfig()) {
        return std::nullopt;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Asking for regular weight and roman slant prefers a family's upright regular file over its
    // bold or italic ones.
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPattern* match = BestMatch(pattern);
    if (match == nullptr) {
        return std::nullopt;
    }
    std::optional<FaceFile> found;
    FcChar8* name = nullptr;
    bool family_matches = false;
    std::string first_name;
    // fontconfig returns its closest font even for a family it lacks, so the match counts only if
    // one of the font's family names equals the request. The font's first family name is recorded,
    // not the requested one.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        const std::string candidate(reinterpret_cast<const char*>(name));
        if (i == 0) {
            first_name = candidate;
        }
        family_matches = family_matches || SameFamily(candidate, family);
    }
    FcChar8* file = nullptr;
    if (family_matches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        int index = 0;
        // If the match has no FC_INDEX, the index stays 0.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        found = FaceFile{first_name, reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return found;
}

// Any installed face that covers Japanese, then any face at all.
std::optional<FaceFile> FindAnyFace() {
    if (!InitFontconfig()) {
        return std::nullopt;
    }
    // The first query asks for Japanese coverage; the empty pattern matches any installed font.
    for (const char* query : {":lang=ja", ""}) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
        if (pattern == nullptr) {
            continue;
        }
        FcPattern* match = BestMatch(pattern);
        if (match == nullptr) {
            continue;
        }
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        std::optional<FaceFile> found;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            int index = 0;
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // A match without a family name is recorded with an empty family.
            FcPatternGetString(match, FC_FAMILY, 0, &family);
            found = FaceFile{family ? reinterpret_cast<const char*>(family) : "",
                             reinterpret_cast<const char*>(file), index};
        }
        FcPatternDestroy(match);
        if (found) {
            return found;
        }
    }
    return std::nullopt;
}

// Opens a font file; on failure notes why in *problem (the first problem is kept).
std::shared_ptr<FaceSource> Load(const FaceFile& file, bool monospaced, std::string& problem) {
    FT_Library library = Library();
    if (library == nullptr) {
        return nullptr;
    }
    FT_Face face = nullptr;
    // file.index selects one face inside a collection file.
    const FT_Error error = FT_New_Face(library, file.path.c_str(), file.index, &face);
    // The face is rejected if it is not scalable or has no Unicode charmap, and any face already
    // opened is released.
    if (error != 0 || !FT_IS_SCALABLE(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        if (problem.empty()) {
            // Only the first problem is kept, so the final log names the earliest cause.
            problem = "cannot load font file \"" + file.path + "\" (" +
                      (error != 0 ? "FreeType error " + std::to_string(error)
                                  : std::string("no scalable Unicode face")) +
                      ")";
        }
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        return nullptr;
    }
    return std::make_shared<FaceSource>(face, file.family, file.path, monospaced);
}

std::shared_ptr<FaceSource> ResolveUncached(const std::string& requested) {
    const FaceMapping mapping = MapFaceName(requested);
    std::string problem;
    // For an unknown name, the name is first tried as a fontconfig family of its own, loaded as
    // not monospaced.
    if (!mapping.known) {
        // A fontconfig family asked for by its own name ("DejaVu Sans") is used as it is.
        if (auto own = FindFamily(requested)) {
            if (auto source = Load(*own, false, problem)) {
                return source;
            }
        }
        // If that attempt failed without a more specific reason, "unknown face" is noted, which
        // makes the eventual substitution get logged.
        if (problem.empty()) {
            problem = "unknown face";
        }
    }
    // The mapped families come first and the fallback families after them, so a family in both
    // lists may be tried twice.
    std::vector<std::string> candidates = mapping.families;
    candidates.insert(candidates.end(), FallbackFamilies().begin(), FallbackFamilies().end());
    std::shared_ptr<FaceSource> source;
    for (const std::string& family : candidates) {
        if (auto file = FindFamily(family)) {
            source = Load(*file, mapping.monospaced, problem);
        } else if (problem.empty()) {
            problem = family + " is not installed";
        }
        if (source != nullptr) {
            break;
        }
    }
    if (source == nullptr) {
        if (auto file = FindAnyFace()) {
            source = Load(*file, mapping.monospaced, problem);
        }
    }
    // Fontconfig's last-resort search runs only after every named family failed. Nothing is logged
    // when the first candidate loads without a problem.
    if (source == nullptr) {
        std::fprintf(stderr,
                     "text: font face \"%s\": %s; no font can be loaded, text is not drawn\n",
                     requested.c_str(), problem.empty() ? "no fonts" : problem.c_str());
    } else if (!problem.empty()) {
        std::fprintf(stderr, "text: font face \"%s\": %s; using %s\n", requested.c_str(),
                     problem.c_str(), source->family().c_str());
    }
    return source;
}

}  // namespace

std::mutex& FreeTypeMutex() {
    static auto* mutex = new std::mutex;  // never destroyed: faces may outlive static teardown
    return *mutex;
}

// The FaceSource takes the FT_Face and releases it in its destructor.
FaceSource::FaceSource(FT_Face face, std::string family, std::string path, bool monospaced)
    : face_(face), family_(std::move(family)), path_(std::move(path)), monospaced_(monospaced) {}

FaceSource::~FaceSource() {
    // FT_Done_Face runs under the same mutex that guards loading, so releasing a face never
    // overlaps FreeType calls made in ResolveFace.
    const std::lock_guard lock(FreeTypeMutex());
    FT_Done_Face(face_);
}

std::shared_ptr<FaceSource> ResolveFace(const std::string& requested_name) {
    // The cache is never destroyed, so every resolved face stays loaded. A failed resolution is
    // cached as null, so a name that cannot be resolved is searched and logged only once.
    static auto* resolved = new std::map<std::string, std::shared_ptr<FaceSource>>;
    const std::string key = requested_name.empty() ? std::string("System") : requested_name;
    // The lock is held through the whole resolution, including the fontconfig lookups and
    // FT_New_Face, so two threads asking for the same name resolve it only once.
    const std::lock_guard lock(FreeTypeMutex());
    auto it = resolved->find(key);
    if (it == resolved->end()) {
        it = resolved->emplace(key, ResolveUncached(key)).first;
    }
    return it->second;
}

}  // namespace platform::text::detail
