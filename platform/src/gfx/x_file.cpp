/*
 * Reads a text-format X file into MeshData: Parse checks the 16-byte header, Tokenize splits the
 * rest into words, quoted strings, angle-bracket ids and braces, and Parser walks the tokens
 * recursively. Frames, meshes and named materials are interpreted, while templates and other
 * objects are skipped by brace matching. Errors are thrown as a Failure carrying a token's line,
 * caught in Parse and turned into a message while the output is reset. Counts are checked against
 * caps and against the tokens still unread, so a large count in a short file fails before its
 * buffer is sized.
 */
#include "gfx/x_file.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_map>

#include "platform/gfx/math.h"

namespace platform::gfx::xfile {
namespace {

enum class Kind { Word, String, Open, Close, Guid };

struct Token {
    Kind kind;
    std::string_view text;
    int line;
};

struct Failure {
    int line;
    std::string what;
};

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';';
}

// Splits the body after the header into tokens; commas and semicolons only separate.
bool Tokenize(std::string_view s, std::vector<Token>* out, Failure* fail) {
    // Lines are counted from newlines only; a line break inside quotes or angle brackets is
    // refused, so every token lies on the line it starts on.
    int line = 1;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (IsSeparator(c)) {
            ++i;
        } else if (c == '#' || (c == '/' && i + 1 < s.size() && s[i + 1] == '/')) {
            while (i < s.size() && s[i] != '\n') {
                ++i;
            }
        } else if (c == '{' || c == '}') {
            out->push_back({c == '{' ? Kind::Open : Kind::Close, s.substr(i, 1), line});
            ++i;
        } else if (c == '"' || c == '<') {
            const char close = c == '"' ? '"' : '>';
            // The closing delimiter is searched from the next character, and the token's text
            // excludes both delimiters.
            const std::size_t end = s.find(close, i + 1);
            if (end == std::string_view::npos) {
                *fail = {line, c == '"' ? "unterminated string" : "unterminated <...>"};
                return false;
            }
            const std::string_view body = s.substr(i + 1, end - i - 1);
            if (body.find('\n') != std::string_view::npos) {
                *fail = {line, "line break inside a string"};
                return false;
            }
            out->push_back({c == '"' ? Kind::String : Kind::Guid, body, line});
            i = end + 1;
        } else {
            // A word ends at a separator, a brace, a quote, a '#' or a '<'; a '/' does not end it,
            // so '//' starts a comment only at the beginning of a token.
            const std::size_t start = i;
            while (i < s.size() && !IsSeparator(s[i]) && s[i] != '{' && s[i] != '}' &&
                   s[i] != '"' && s[i] != '#' && s[i] != '<') {
                ++i;
            }
            out->push_back({Kind::Word, s.substr(start, i - start), line});
        }
    }
    return true;
}

struct Transform {
    Matrix m;
};

// Recursive-descent reader with pos_ as its only cursor; most failures set pos_ back to the
// offending token before throwing, so the reported line is that token's line.
class Parser {
  public:
    Parser(const std::vector<Token>& tokens, MeshData* out) : t_(tokens), out_(out) {}

    // Top-level objects are read one after another at depth 0 until the tokens run out.
    void File() {
        while (pos_ < t_.size()) {
            Object(0);
        }
    }

  private:
    [[noreturn]] void Fail(const std::string& what) const {
        // Past the end, the last token's line is reported, or 1 when there are no tokens.
        const int line = pos_ < t_.size() ? t_[pos_].line : (t_.empty() ? 1 : t_.back().line);
        throw Failure{line, what};
    }

    const Token& Next(const char* expecting) {
        if (pos_ >= t_.size()) {
            Fail(std::string("file ends where ") + expecting + " should be");
        }
        return t_[pos_++];
    }

    bool PeekIs(Kind kind, std::size_t ahead = 0) const {
        return pos_ + ahead < t_.size() && t_[pos_ + ahead].kind == kind;
    }

    // On a mismatch the cursor steps back so the failure line is that of the wrong token.
    void Expect(Kind kind, const char* what) {
        if (Next(what).kind != kind) {
            --pos_;
            Fail(std::string("expected ") + what);
        }
    }

    std::size_t Remaining() const { return t_.size() - pos_; }

    // Only words qualify. The text is copied into a terminated buffer because strtod needs one and
    // a string_view has none, hence the 63-character limit. The whole word must parse, so 1.5x
    // fails, and the value must stay finite after narrowing to float: 1e300 is a finite double but
    // fails.
    double Number() {
        const Token& tok = Next("a number");
        if (tok.kind != Kind::Word || tok.text.size() > 63) {
            --pos_;
            Fail("expected a number");
        }
        char buf[64];
        std::memcpy(buf, tok.text.data(), tok.text.size());
        buf[tok.text.size()] = '\0';
        char* end = nullptr;
        const double v = std::strtod(buf, &end);
        if (end != buf + tok.text.size()) {
            --pos_;
            Fail("expected a number");
        }
        if (!std::isfinite(v) || !std::isfinite(static_cast<float>(v))) {
            --pos_;
            Fail("number not finite in single precision");
        }
        return v;
    }

    float Float() { return static_cast<float>(Number()); }

    // Whole values of magnitude up to 4e9 pass, which covers any 32-bit unsigned count or index;
    // 3.0 is read as 3, and 3.5 fails.
    std::int64_t Integer() {
        const std::size_t at = pos_;
        const double v = Number();
        if (v != std::floor(v) || std::fabs(v) > 4e9) {
            pos_ = at;
            Fail("expected a whole number");
        }
        return static_cast<std::int64_t>(v);
    }

    // A count of items of at least tokens_each tokens, checked against the cap and the rest
    // of the file before anything is allocated for it.
    std::uint32_t Count(std::uint32_t cap, std::size_t tokens_each, const char* what) {
        const std::size_t at = pos_;
        const std::int64_t n = Integer();
        if (n < 0) {
            pos_ = at;
            Fail(std::string("negative ") + what + " count");
        }
        if (n > cap) {
            pos_ = at;
            Fail(std::string(what) + " count above the cap of " + std::to_string(cap));
        }
        // tokens_each is the fewest tokens one item can take, so 1000 vertices at 3 tokens each
        // need 3000 unread tokens or the count fails.
        if (static_cast<std::size_t>(n) * tokens_each > Remaining()) {
            pos_ = at;
            Fail(std::string(what) + " count larger than the rest of the file holds");
        }
        return static_cast<std::uint32_t>(n);
    }

    // Accepts 0 up to limit minus one, so a limit of 0 rejects every index.
    std::uint32_t Index(std::uint32_t limit, const char* what) {
        const std::size_t at = pos_;
        const std::int64_t i = Integer();
        if (i < 0 || i >= limit) {
            pos_ = at;
            Fail(std::string(what) + " index out of range");
        }
        return static_cast<std::uint32_t>(i);
    }

    // After a type word: an optional name, the brace and an optional class id.
    void OpenBody() {
        // A word before the brace is the object's name and is dropped here; Material peeks it
        // before this runs.
        if (PeekIs(Kind::Word)) {
            ++pos_;
        }
        Expect(Kind::Open, "{");
        if (PeekIs(Kind::Guid)) {
            ++pos_;
        }
    }

    // Skips to the brace that closes a body already opened.
    void SkipBody(int depth) {
        // level counts the braces opened since the body began; depth plus level is the nesting the
        // next body would reach, and it is held to kMaxDepth just as Enter holds parsed objects.
        int level = 1;
        while (level > 0) {
            const Token& tok = Next("}");
            if (tok.kind == Kind::Open) {
                ++level;
                if (depth + level > kMaxDepth) {
                    --pos_;
                    Fail("objects nested too deep");
                }
            } else if (tok.kind == Kind::Close) {
                --level;
            }
        }
    }

    void Enter(int depth) {
        if (depth >= kMaxDepth) {
            Fail("objects nested too deep");
        }
    }

    // Dispatches on the type word; template and any unrecognised type are skipped whole, so
    // nothing inside them reaches the output.
    void Object(int depth) {
        Enter(depth);
        const Token& type = Next("an object");
        if (type.kind != Kind::Word) {
            --pos_;
            Fail("expected an object");
        }
        if (type.text == "template") {
            OpenBody();
            SkipBody(depth + 1);
        } else if (type.text == "Frame") {
            Frame(depth);
        } else if (type.text == "Mesh") {
            Mesh(depth);
        } else if (type.text == "Material") {
            std::string name;
            // The name is peeked before MaterialBody consumes it; an unnamed material is still
            // parsed but then dropped, and a repeated name replaces the earlier entry.
            if (PeekIs(Kind::Word)) {
                name = std::string(t_[pos_].text);
            }
            XMaterial m = MaterialBody(depth);
            if (!name.empty()) {
                named_[name] = m;
            }
        } else {
            OpenBody();
            SkipBody(depth + 1);
        }
    }

    void Frame(int depth) {
        OpenBody();
        // Vertices appended from here to the closing brace belong to this frame, including those
        // of nested frames; an inner frame's Apply runs first, so the outer matrix applies after
        // the inner one.
        const std::size_t first_vertex = out_->vertices.size();
        Matrix local;
        while (!PeekIs(Kind::Close)) {
            if (PeekIs(Kind::Open)) {  // a reference to an object elsewhere
                ++pos_;
                SkipBody(depth + 1);
                continue;
            }
            if (PeekIs(Kind::Word) && t_[pos_].text == "FrameTransformMatrix") {
                ++pos_;
                OpenBody();
                // Sixteen floats fill the matrix row by row; a second FrameTransformMatrix
                // overwrites the first.
                for (auto& row : local.m) {
                    for (float& v : row) {
                        v = Float();
                    }
                }
                Expect(Kind::Close, "} after the frame matrix");
                continue;
            }
            Object(depth + 1);
        }
        // Steps over the closing brace the loop stopped at.
        ++pos_;
        Apply(local, first_vertex);
    }

    // Turns the vertices added since first by the frame's matrix, normals by its inverse
    // transpose (renormalised).
    void Apply(const Matrix& m, std::size_t first) {
        Matrix inverse;
        const bool invertible = MatrixInverse(m, &inverse);
        for (std::size_t i = first; i < out_->vertices.size(); ++i) {
            MeshVertex& v = out_->vertices[i];
            const Vector3 p = Vec3TransformCoord({v.x, v.y, v.z}, m);
            v.x = p.x;
            v.y = p.y;
            v.z = p.z;
            // With a singular matrix the positions still move but the normals keep their old
            // values. Only the upper three-by-three part is used: component i is the normal dotted
            // with row i of the inverse, which is the normal times the inverse transpose for row
            // vectors.
            if (invertible) {
                const Vector3 n{
                    v.nx * inverse.m[0][0] + v.ny * inverse.m[0][1] + v.nz * inverse.m[0][2],
                    v.nx * inverse.m[1][0] + v.ny * inverse.m[1][1] + v.nz * inverse.m[1][2],
                    v.nx * inverse.m[2][0] + v.ny * inverse.m[2][1] + v.nz * inverse.m[2][2]};
                const Vector3 unit = Vec3Normalize(n);
                v.nx = unit.x;
                v.ny = unit.y;
                v.nz = unit.z;
            }
        }
    }

    XMaterial MaterialBody(int depth) {
        OpenBody();
        XMaterial m;
        // Reads diffuse RGBA, power, specular RGB and emissive RGB in that order; a braced
        // initialiser evaluates its elements left to right, so the Float calls consume tokens in
        // file order, and the specular and emissive alphas are fixed at 1.
        m.material.diffuse = {Float(), Float(), Float(), Float()};
        m.material.power = Float();
        m.material.specular = {Float(), Float(), Float(), 1.0f};
        m.material.emissive = {Float(), Float(), Float(), 1.0f};
        while (!PeekIs(Kind::Close)) {
            if (PeekIs(Kind::Word) && t_[pos_].text == "TextureFilename") {
                ++pos_;
                OpenBody();
                const Token& name = Next("a file name");
                if (name.kind != Kind::String) {
                    --pos_;
                    Fail("expected a quoted file name");
                }
                if (name.text.size() > kMaxTextureName) {
                    --pos_;
                    Fail("texture file name longer than a path");
                }
                m.texture_filename = std::string(name.text);
                Expect(Kind::Close, "} after the file name");
            } else if (PeekIs(Kind::Open)) {
                ++pos_;
                SkipBody(depth + 1);
            } else {
                Object(depth + 1);
            }
        }
        ++pos_;
        return m;
    }

    // Face f's corners run from corners[start[f]] up to corners[start[f + 1]]; a triangle followed
    // by a quad gives start 0, 3, 7.
    struct Faces {
        std::vector<std::uint32_t> corners;  // flattened
        std::vector<std::uint32_t> start;    // first corner of each face, plus the end
    };

    Faces FaceList(std::uint32_t vertex_limit, const char* what) {
        Faces f;
        // Each face takes at least four tokens: its corner count and three indices.
        const std::uint32_t n = Count(kMaxFaces, 4, "face");
        f.start.reserve(n + 1);
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::size_t at = pos_;
            const std::int64_t k = Integer();
            if (k < 3) {
                pos_ = at;
                Fail("a face needs at least three corners");
            }
            // The corner count is also held to the tokens left, since each corner needs one index
            // token.
            if (k > kMaxFaceCorners || static_cast<std::size_t>(k) > Remaining()) {
                pos_ = at;
                Fail("face corner count too large");
            }
            f.start.push_back(static_cast<std::uint32_t>(f.corners.size()));
            for (std::int64_t c = 0; c < k; ++c) {
                f.corners.push_back(Index(vertex_limit, what));
            }
        }
        f.start.push_back(static_cast<std::uint32_t>(f.corners.size()));
        return f;
    }

    void Mesh(int depth) {
        OpenBody();
        const std::uint32_t nv = Count(kMaxVertices, 3, "vertex");
        std::vector<float> pos(static_cast<std::size_t>(nv) * 3);
        for (float& p : pos) {
            p = Float();
        }
        const Faces faces = FaceList(nv, "vertex");
        // One less than the start entries because of the end marker.
        const std::size_t nf = faces.start.size() - 1;
        std::vector<float> normals, uv;
        Faces normal_faces;
        bool has_normals = false, has_uv = false, has_materials = false;
        std::vector<std::uint32_t> face_material;
        std::vector<XMaterial> materials;
        while (!PeekIs(Kind::Close)) {
            if (PeekIs(Kind::Open)) {
                ++pos_;
                SkipBody(depth + 1);
                continue;
            }
            const Token& type = Next("an object");
            if (type.kind != Kind::Word) {
                --pos_;
                Fail("expected an object");
            }
            Enter(depth + 1);
            if (type.text == "MeshNormals") {
                OpenBody();
                const std::uint32_t nn = Count(kMaxVertices, 3, "normal");
                normals.assign(static_cast<std::size_t>(nn) * 3, 0.0f);
                for (float& v : normals) {
                    v = Float();
                }
                const std::size_t at = pos_;
                normal_faces = FaceList(nn, "normal");
                // Equal starts mean the same face count and the same corner count per face, so
                // normal corner c pairs with mesh corner c in Emit.
                if (normal_faces.start != faces.start) {
                    pos_ = at;
                    Fail("normal faces do not match the mesh faces");
                }
                Expect(Kind::Close, "} after the normals");
                has_normals = true;
            } else if (type.text == "MeshTextureCoords") {
                OpenBody();
                const std::size_t at = pos_;
                const std::uint32_t n = Count(kMaxVertices, 2, "texture coordinate");
                // Texture coordinates are per position, so there must be exactly one pair per
                // vertex.
                if (n != nv) {
                    pos_ = at;
                    Fail("texture coordinate count differs from the vertex count");
                }
                uv.resize(static_cast<std::size_t>(n) * 2);
                for (float& v : uv) {
                    v = Float();
                }
                Expect(Kind::Close, "} after the texture coordinates");
                has_uv = true;
            } else if (type.text == "MeshMaterialList") {
                OpenBody();
                const std::uint32_t nm = Count(kMaxMaterials, 1, "material");
                const std::size_t at = pos_;
                const std::uint32_t ni = Count(kMaxFaces, 1, "face material");
                // A single index applies to every face; otherwise there is one index per face.
                if (ni != nf && ni != 1) {
                    pos_ = at;
                    Fail("material index count is neither the face count nor 1");
                }
                face_material.resize(ni);
                for (std::uint32_t& m : face_material) {
                    m = Index(nm, "material");
                }
                // Materials follow either as {name} references, resolved against materials named
                // earlier at top level, or as inline Material objects; other objects are parsed
                // and skipped, and the total must equal the declared count exactly.
                while (!PeekIs(Kind::Close)) {
                    if (PeekIs(Kind::Open)) {
                        ++pos_;
                        const Token& ref = Next("a material name");
                        auto found = ref.kind == Kind::Word ? named_.find(std::string(ref.text))
                                                            : named_.end();
                        if (found == named_.end()) {
                            --pos_;
                            Fail("reference to an unknown material");
                        }
                        if (PeekIs(Kind::Guid)) {
                            ++pos_;
                        }
                        Expect(Kind::Close, "} after the reference");
                        materials.push_back(found->second);
                    } else if (PeekIs(Kind::Word) && t_[pos_].text == "Material") {
                        ++pos_;
                        materials.push_back(MaterialBody(depth + 2));
                    } else {
                        Object(depth + 2);
                    }
                    if (materials.size() > nm) {
                        Fail("more materials than the list declares");
                    }
                }
                ++pos_;
                if (materials.size() != nm) {
                    Fail("fewer materials than the list declares");
                }
                has_materials = true;
            } else {
                // Unknown mesh children are skipped whole; Enter above has already checked depth +
                // 1.
                OpenBody();
                SkipBody(depth + 2);
            }
        }
        ++pos_;
        Emit(pos, faces, has_normals ? &normals : nullptr, has_normals ? &normal_faces : nullptr,
             has_uv ? &uv : nullptr, has_materials, face_material, std::move(materials));
    }

    void Emit(const std::vector<float>& pos, const Faces& faces, const std::vector<float>* normals,
              const Faces* normal_faces, const std::vector<float>* uv, bool has_materials,
              const std::vector<std::uint32_t>& face_material, std::vector<XMaterial> materials) {
        // Face material indices are local to this mesh, so the count of materials already
        // collected from earlier meshes becomes an offset.
        const std::uint32_t material_base = static_cast<std::uint32_t>(out_->materials.size());
        // A mesh without a material list gets one white material, and every face takes local index
        // 0.
        if (!has_materials) {
            XMaterial white;
            white.material.diffuse = {1, 1, 1, 1};
            materials.push_back(white);
        }
        if (out_->materials.size() + materials.size() > kMaxMaterials) {
            Fail("too many materials in the file");
        }
        out_->has_normals = out_->has_normals || normals != nullptr;
        out_->has_texture_coords = out_->has_texture_coords || uv != nullptr;
        // One vertex per position, or per position-normal pair when normals have their own
        // indices.
        std::unordered_map<std::uint64_t, std::uint32_t> made;
        const std::size_t nf = faces.start.size() - 1;
        std::vector<std::uint32_t> corner_vertex(faces.corners.size());
        for (std::size_t c = 0; c < faces.corners.size(); ++c) {
            const std::uint32_t p = faces.corners[c];
            const std::uint32_t n = normal_faces != nullptr ? normal_faces->corners[c] : 0;
            // The position index goes in the high 32 bits and the normal index in the low ones;
            // without normals the low half is 0, so each position maps to one vertex. Position 5
            // with normal 2 and position 5 with normal 7 make two vertices.
            const std::uint64_t key = (std::uint64_t{p} << 32) | n;
            // The stored value is the index the vertex will get if it is new; for a key seen
            // before, the existing index comes back and nothing is appended.
            auto [it, inserted] =
                made.try_emplace(key, static_cast<std::uint32_t>(out_->vertices.size()));
            if (inserted) {
                if (out_->vertices.size() >= kMaxVertices) {
                    Fail("too many vertices in the file");
                }
                MeshVertex v;
                v.x = pos[3 * p];
                v.y = pos[3 * p + 1];
                v.z = pos[3 * p + 2];
                if (normals != nullptr) {
                    v.nx = (*normals)[3 * n];
                    v.ny = (*normals)[3 * n + 1];
                    v.nz = (*normals)[3 * n + 2];
                }
                // UVs are looked up by position index, matching MeshTextureCoords' one pair per
                // position.
                if (uv != nullptr) {
                    v.u = (*uv)[2 * p];
                    v.v = (*uv)[2 * p + 1];
                }
                out_->vertices.push_back(v);
            }
            corner_vertex[c] = it->second;
        }
        for (std::size_t f = 0; f < nf; ++f) {
            const std::uint32_t material =
                material_base +
                (has_materials ? face_material[face_material.size() == 1 ? 0 : f] : 0);
            const std::uint32_t first = faces.start[f];
            // Each face is split as a fan from its first corner: corners a, b, c, d give (a, b, c)
            // and (a, c, d), so a face of k corners gives k minus 2 triangles.
            for (std::uint32_t c = first + 1; c + 1 < faces.start[f + 1]; ++c) {
                // attributes holds one entry per triangle, so this caps the triangles of the whole
                // file at four times kMaxFaces.
                if (out_->attributes.size() >= 4 * std::size_t{kMaxFaces}) {
                    Fail("too many triangles in the file");
                }
                out_->triangles.insert(
                    out_->triangles.end(),
                    {corner_vertex[first], corner_vertex[c], corner_vertex[c + 1]});
                out_->attributes.push_back(material);
            }
        }
        // Appended after the triangles that refer to them, so material_base plus a local index
        // lands on this mesh's materials.
        for (XMaterial& m : materials) {
            out_->materials.push_back(std::move(m));
        }
    }

    const std::vector<Token>& t_;
    std::size_t pos_ = 0;
    MeshData* out_;
    std::map<std::string, XMaterial> named_;
};

}  // namespace

// The output is cleared at the start and again on any failure, so a false return leaves an empty
// MeshData and error set to "line N: message".
bool Parse(const char* data, std::size_t size, MeshData* out, std::string* error) {
    *out = MeshData{};
    auto fail = [&](int line, const std::string& what) {
        *out = MeshData{};
        *error = "line " + std::to_string(line) + ": " + what;
        return false;
    };
    if (size > kMaxFileBytes) {
        return fail(1, "file larger than the cap");
    }
    const std::string_view s(data, size);
    // The header is 16 bytes: "xof ", four bytes not examined here, the format and the float size;
    // the length check comes first so the fixed substrings stay in range.
    if (size < 16 || s.substr(0, 4) != "xof ") {
        return fail(1, "not an X file");
    }
    const std::string_view format = s.substr(8, 4);
    if (format != "txt ") {
        return fail(1, "only text X files are read");
    }
    const std::string_view float_size = s.substr(12, 4);
    if (float_size != "0032" && float_size != "0064") {
        return fail(1, "unknown float size");
    }
    std::vector<Token> tokens;
    Failure failure{1, ""};
    if (!Tokenize(s.substr(16), &tokens, &failure)) {
        return fail(failure.line, failure.what);
    }
    try {
        Parser parser(tokens, out);
        parser.File();
    } catch (const Failure& f) {
        return fail(f.line, f.what);
    }
    // A file that parses without error but yields no triangles is still reported as having no
    // mesh.
    if (out->triangles.empty()) {
        return fail(1, "no mesh in the file");
    }
    return true;
}

}  // namespace platform::gfx::xfile
