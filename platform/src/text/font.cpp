/*
 * Opens sized fonts through one process-wide cache keyed by face name, height, width, boldness and
 * italic, and answers metric queries on the result. Open resolves the face, builds a SizedFont and
 * stores it even when that fails, so a failing request is answered from the cache and not retried.
 * The accessors return empty metrics, empty names or zero advance for a font without an
 * implementation.
 */
#include "platform/text/font.h"

#include <map>
#include <mutex>
#include <tuple>

#include "text/face_source.h"
#include "text/sized_font.h"

namespace platform::text {
namespace {

using CacheKey = std::tuple<std::string, int, int, bool, bool>;

}  // namespace

Font Font::Open(const FontRequest& request) {
    // Both statics are heap-allocated and never deleted, so they are never destroyed.
    static auto* mutex = new std::mutex;
    static auto* cache = new std::map<CacheKey, std::shared_ptr<detail::SizedFont>>;
    // Every weight of 600 or more shares one bold entry, so 600 and 700 map to the same cached
    // font.
    const CacheKey key{request.face, request.height, request.width, request.weight >= 600,
                       request.italic};
    const std::lock_guard lock(*mutex);
    if (auto it = cache->find(key); it != cache->end()) {
        return Font(it->second);
    }
    std::shared_ptr<detail::SizedFont> sized;
    if (auto source = detail::ResolveFace(request.face)) {
        sized = detail::SizedFont::Create(std::move(source), request);
    }
    cache->emplace(key, sized);
    return Font(std::move(sized));
}

const FontMetrics& Font::Metrics() const {
    static const FontMetrics none;
    return impl_ ? impl_->metrics() : none;
}

std::string_view Font::FamilyName() const {
    return impl_ ? std::string_view(impl_->source().family()) : std::string_view();
}

std::string_view Font::FilePath() const {
    return impl_ ? std::string_view(impl_->source().path()) : std::string_view();
}

int Font::Advance(char32_t ch) const {
    return impl_ ? impl_->GetGlyph(ch).advance : 0;
}

}  // namespace platform::text
