// libFuzzer entry: the text X-file reader on arbitrary bytes must either fail with nothing
// kept, or give triangles whose indices and materials are all in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gfx/x_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace x = platform::gfx::xfile;
    x::MeshData mesh;
    std::string error;
    if (!x::Parse(reinterpret_cast<const char*>(data), size, &mesh, &error)) {
        if (!mesh.vertices.empty() || !mesh.triangles.empty() || !mesh.materials.empty() ||
            error.empty()) {
            std::abort();
        }
        return 0;
    }
    if (mesh.triangles.size() != 3 * mesh.attributes.size()) {
        std::abort();
    }
    for (std::uint32_t v : mesh.triangles) {
        if (v >= mesh.vertices.size()) {
            std::abort();
        }
    }
    for (std::uint32_t m : mesh.attributes) {
        if (m >= mesh.materials.size()) {
            std::abort();
        }
    }
    return 0;
}
