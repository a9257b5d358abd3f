/*
 * Keeps GL copies of engine textures and meshes, made when first asked for and looked up by the
 * address of the engine object. Each entry also watches its source, which tells a reused address
 * from the old object and lets Collect delete copies whose source is gone. Textures are uploaded
 * again when their update count or size changes, with their smaller levels computed here. Meshes
 * are interleaved as floats, packed into a smaller vertex and uploaded; coarser levels are
 * clustered from the whole mesh on demand and may share the buffers of the level before. Calls
 * that create or delete copies need the GL context current.
 */
#include "render/GpuCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Render {

namespace {

// Interleaved vertex, as it is worked on here: position, normal, texture coordinate, colour.
constexpr int kFloatsPerVertex = 12;
// A coarse copy merges the vertices in each cell of a grid this many cells across the mesh's longest
// side (by level), and is kept only if it has at most this share of the finer level's triangles.
constexpr float kCoarseCells[GpuCache::kDetailLevels] = {0.0f, 5.0f, 3.0f};
// With 300 indices in the finer level, a coarse copy of 150 is kept and one of 153 is not.
constexpr float kCoarseMostShare = 0.5f;

void DeleteBuffers(const GpuCache::GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
}

// A vertex as GL keeps it: the normal in 10 bits an axis and the colour in a byte a channel, 28 bytes
// instead of the 48 of the floats they are worked out in (a software GL holds every buffer in memory).
struct PackedVertex {
    float position[3];
    std::uint32_t normal;  // signed, normalised: x, y, z from the low bits up (GL_INT_2_10_10_10_REV)
    float uv[2];
    std::uint8_t color[4];
};
// The attribute stride is this size, and padding would make every vertex larger without notice.
static_assert(sizeof(PackedVertex) == 28);

std::uint32_t PackNormal(const float* n) {
    std::uint32_t packed = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // Scaling by 511 keeps the range symmetric: 1 becomes 511 and -1 becomes -511, both within
        // a signed 10-bit field. The clamp stops a longer normal from overflowing it.
        const auto value = static_cast<std::int32_t>(std::lround(std::clamp(n[axis], -1.0f, 1.0f) * 511.0f));
        // The mask cuts off the sign bits above the field, which would otherwise overwrite the
        // next axes: -511 is stored as 0x201. The top two bits stay 0.
        packed |= (static_cast<std::uint32_t>(value) & 0x3ffu) << (10 * axis);
    }
    return packed;
}

std::vector<PackedVertex> Pack(const std::vector<float>& data) {
    std::vector<PackedVertex> packed(data.size() / kFloatsPerVertex);
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const float* v = &data[i * kFloatsPerVertex];
        PackedVertex& out = packed[i];
        std::copy(v, v + 3, out.position);
        out.normal = PackNormal(v + 3);
        std::copy(v + 6, v + 8, out.uv);
        // Channels are clamped before rounding, so a colour brighter than 1 becomes 255 instead of
        // wrapping round; 0.5 becomes 128.
        for (int c = 0; c < 4; ++c)
            out.color[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v[8 + c], 0.0f, 1.0f) * 255.0f));
    }
    return packed;
}

// The indices in GL: two bytes each where the mesh has few enough vertices.
template <typename Index>
void UploadIndices(const std::vector<std::uint32_t>& indices) {
    const std::vector<Index> narrowed(indices.begin(), indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrowed.size() * sizeof(Index)),
                 narrowed.data(), GL_STATIC_DRAW);
}

GpuCache::GpuMesh UploadBuffers(const std::vector<float>& data, const std::vector<std::uint32_t>& indices) {
    GpuCache::GpuMesh gpu;
    const std::vector<PackedVertex> vertices = Pack(data);
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    // With 65536 vertices the highest index is 65535, the last that two bytes can hold.
    if (vertices.size() <= 0x10000) {
        UploadIndices<std::uint16_t>(indices);
        gpu.indexType = GL_UNSIGNED_SHORT;
    } else {
        UploadIndices<std::uint32_t>(indices);
        gpu.indexType = GL_UNSIGNED_INT;
    }
    constexpr GLsizei stride = sizeof(PackedVertex);
    // With a buffer bound to GL_ARRAY_BUFFER, GL takes the pointer argument as a byte offset into
    // it.
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    // GL demands four components for this packed type, although only three carry the normal.
    // GL_TRUE scales the integers back to the range -1 to 1.
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, at(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(PackedVertex, color)));
    // The vertex array remembers its index buffer, so it is unbound first of all; unbinding the
    // index buffer while it was bound would detach it.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    return gpu;
}

// The interleaved vertices of a mesh and its whole triangles.
void Interleave(const Engine::Mesh& mesh, std::vector<float>& data, std::vector<std::uint32_t>& indices) {
    const auto count = mesh.vertices().size();
    data.resize(count * kFloatsPerVertex);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &data[i * kFloatsPerVertex];
        const auto& p = mesh.vertices()[i];
        // Normals, texture coordinates and colours may be shorter than the positions; the vertices
        // beyond their end get an upward normal, coordinate 0 and white.
        Engine::Vector3 n = i < mesh.normals().size() ? mesh.normals()[i] : Engine::Vector3(0.0f, 1.0f, 0.0f);
        Engine::Vector2 uv = i < mesh.uv().size() ? mesh.uv()[i] : Engine::Vector2(0.0f);
        Engine::Color c = i < mesh.colors().size() ? mesh.colors()[i] : Engine::Color::white();
        float values[kFloatsPerVertex] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
        std::copy(values, values + kFloatsPerVertex, v);
    }
    indices.clear();
    indices.reserve(mesh.triangles().size());
    for (std::uint32_t index : mesh.triangles())
        if (index < count) indices.push_back(index);
    // Integer division drops an unfinished last triangle: 8 indices become 6.
    indices.resize(indices.size() / 3 * 3);
}

// Vertex clustering: the vertices in one grid cell whose normals point into the same octant become one,
// at their mean position with their mean normal, texture coordinate and colour; triangles whose corners
// fall together vanish. Neighbouring triangles keep sharing their corners, so the surface stays closed.
void Simplify(std::vector<float>& data, std::vector<std::uint32_t>& indices, const Engine::Vector3& lo,
              const Engine::Vector3& hi, float cells) {
    const std::size_t count = data.size() / kFloatsPerVertex;
    // The longest side sets one cell size for all axes: a mesh 10 long with 5 cells gets cells of
    // 2, and its shorter sides span fewer of them.
    float cell = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}) / cells;
    // An empty mesh, or one whose points all coincide, is left as it was; a cell size of 0 would
    // be divided by below.
    if (count == 0 || cell <= 0.0f) return;
    std::unordered_map<std::uint64_t, std::uint32_t> clusters;
    std::vector<std::uint32_t> clusterOf(count);
    std::vector<float> sums;
    std::vector<float> weights;
    for (std::size_t i = 0; i < count; ++i) {
        const float* v = &data[i * kFloatsPerVertex];
        std::uint64_t key = 0;
        for (int axis = 0; axis < 3; ++axis) {
            // The cell's number along this axis: 5 units from the low corner with cells of 2 gives
            // 2. The clamp to 1000 keeps it well inside the 20 bits the key has for each axis.
            auto c = static_cast<std::uint64_t>(std::clamp((v[axis] - lo[axis]) / cell, 0.0f, 1000.0f));
            key = key << 20 | c;
        }
        // Three bits for the signs of the normal bring the key to 63 bits. They keep the two sides
        // of a thin part from merging into one vertex with a cancelled normal.
        key = key << 3 | (v[3] > 0.0f ? 1u : 0u) | (v[4] > 0.0f ? 2u : 0u) | (v[5] > 0.0f ? 4u : 0u);
        // A new cluster is numbered by the count so far, so its number is also its vertex index in
        // the simplified mesh.
        auto [it, added] = clusters.try_emplace(key, static_cast<std::uint32_t>(weights.size()));
        if (added) {
            sums.resize(sums.size() + kFloatsPerVertex, 0.0f);
            weights.push_back(0.0f);
        }
        clusterOf[i] = it->second;
        float* sum = &sums[static_cast<std::size_t>(it->second) * kFloatsPerVertex];
        for (int k = 0; k < kFloatsPerVertex; ++k) sum[k] += v[k];
        weights[it->second] += 1.0f;
    }
    std::vector<std::uint32_t> kept;
    kept.reserve(indices.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        std::uint32_t a = clusterOf[indices[t]], b = clusterOf[indices[t + 1]], c = clusterOf[indices[t + 2]];
        // With two corners in one cluster the triangle has no area left.
        if (a == b || b == c || a == c) continue;
        kept.insert(kept.end(), {a, b, c});
    }
    for (std::size_t i = 0; i < weights.size(); ++i) {
        float* v = &sums[i * kFloatsPerVertex];
        // No weight is 0, since a cluster exists only once a vertex has fallen into it.
        for (int k = 0; k < kFloatsPerVertex; ++k) v[k] /= weights[i];
        Engine::Vector3 n(v[3], v[4], v[5]);
        float length = glm::length(n);
        // The mean of unit normals is shorter than 1, so it is brought back to length; a mean near
        // zero is left alone rather than divided by almost nothing.
        if (length > 1e-6f) n /= length;
        v[3] = n.x;
        v[4] = n.y;
        v[5] = n.z;
    }
    data.swap(sums);
    indices.swap(kept);
}

}  // namespace

GpuCache::GpuCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // There is only one level, and saying so keeps the texture complete for samplers that use
    // mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

GpuCache::~GpuCache() {
    for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.id);
    for (auto& [key, entry] : meshes_) DeleteMesh(entry);
    glDeleteTextures(1, &white_);
}

void GpuCache::Upload(TextureEntry& entry, const Engine::Texture2D& texture) {
    if (!entry.id) glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The engine keeps rows from the bottom up, as GL reads them.
    bool complete =
        texture.pixels().size() >= static_cast<std::size_t>(texture.width()) * texture.height() * 4;
    int w = texture.width(), h = texture.height();
    // With too few pixels GL only reserves the storage, as reading from the vector would run past
    // its end. The contents are then undefined, and no smaller levels are made.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 complete ? texture.pixels().data() : nullptr);
    // The smaller levels by box filtering here: a software GL would compile blit shaders for it.
    std::vector<std::uint8_t> level(complete ? texture.pixels() : std::vector<std::uint8_t>());
    int levels = 1;
    // Each round halves both sides, never below 1, until a single pixel is left: 8 by 2 gives 4 by
    // 1, 2 by 1 and 1 by 1, four levels in all.
    while (complete && (w > 1 || h > 1)) {
        int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        std::vector<std::uint8_t> next(static_cast<std::size_t>(nw) * nh * 4);
        for (int y = 0; y < nh; ++y) {
            // The clamp matters once a side is down to 1: both samples then take the same row or
            // column instead of reading outside the level.
            int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int px, int py) {
                        return level[(static_cast<std::size_t>(py) * w + px) * 4 + c];
                    };
                    // The 2 added before dividing rounds to nearest: a sum of 6 gives 2, where
                    // plain division would give 1.
                    int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    next[(static_cast<std::size_t>(y) * nw + x) * 4 + c] =
                        static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, levels++, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
        level.swap(next);
        w = nw;
        h = nh;
    }
    // The last level must be named, or GL expects its default long chain and treats the texture as
    // incomplete under a mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    entry.updateCount = texture.updateCount();
    entry.width = texture.width();
    entry.height = texture.height();
    if (complete && entry.width == 1 && entry.height == 1) {
        const auto& p = texture.pixels();
        entry.solid = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
}

// A missing or empty texture gives the white pixel, so callers can bind the result without a
// check. A changed or replaced texture is uploaded into the entry's existing GL name.
GLuint GpuCache::Texture(const std::shared_ptr<Engine::Texture2D>& texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) return white_;
    auto [it, added] = textures_.try_emplace(texture.get());
    TextureEntry& entry = it->second;
    // The same address may come back for a new texture once the old one is gone.
    bool replaced = !added && entry.source.expired();
    if (added || replaced || entry.updateCount != texture->updateCount() || entry.width != texture->width() ||
        entry.height != texture->height()) {
        entry.source = texture;
        Upload(entry, *texture);
        ++uploads_;
    }
    return entry.id;
}

// Answers from the entry that Texture made, so a texture not yet requested there counts as not
// solid. When the result is false, `pixel` is left untouched.
bool GpuCache::IsSolid(const std::shared_ptr<Engine::Texture2D>& texture, Engine::Color& pixel) const {
    if (!texture) return false;
    auto it = textures_.find(texture.get());
    if (it == textures_.end() || it->second.width != 1 || it->second.height != 1) return false;
    pixel = it->second.solid;
    return true;
}

GpuCache::GpuMesh GpuCache::Upload(const Engine::Mesh& mesh) {
    std::vector<float> data;
    std::vector<std::uint32_t> indices;
    Interleave(mesh, data, indices);
    GpuMesh gpu = UploadBuffers(data, indices);
    if (!mesh.vertices().empty()) {
        Engine::Vector3 lo(mesh.vertices()[0]), hi(lo);
        for (const auto& p : mesh.vertices()) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Corners (0,0,0) and (4,2,2) give the centre (2,1,1) and the half sizes (2,1,1).
        gpu.boundsCentre = (lo + hi) * 0.5f;
        gpu.boundsExtents = (hi - lo) * 0.5f;
    }
    return gpu;
}

void GpuCache::DeleteMesh(const MeshEntry& entry) {
    // A rejected coarse level carries the buffers of the level before it. Comparing neighbours
    // from the coarsest down deletes each set once: for levels A, B, B the last is skipped, then B
    // and A are deleted.
    for (int level = kDetailLevels - 1; level > 0; --level)
        if (entry.levels[level].vao != entry.levels[level - 1].vao) DeleteBuffers(entry.levels[level]);
    DeleteBuffers(entry.levels[0]);
}

// The pointer leads into the cache's own entry, so it should not be held across a Collect. Unlike
// Texture, this does not look for changes in a living mesh: its vertices are uploaded once.
const GpuCache::GpuMesh* GpuCache::Mesh(const std::shared_ptr<Engine::Mesh>& mesh, int level) {
    if (!mesh) return nullptr;
    level = std::clamp(level, 0, kDetailLevels - 1);
    auto [it, added] = meshes_.try_emplace(mesh.get());
    MeshEntry& entry = it->second;
    // The old buffers go before the entry is reset, since their names are lost with it.
    if (!added && entry.source.expired()) DeleteMesh(entry);
    if (added || entry.source.expired()) {
        entry = MeshEntry();
        entry.source = mesh;
        entry.levels[0] = Upload(*mesh);
        entry.made[0] = true;
        ++uploads_;
    }
    // Levels are made in order because each is measured against the one before; asking for level 2
    // makes level 1 as well.
    for (int l = 1; l <= level; ++l) {
        if (entry.made[l]) continue;
        // Marked even if the copy is then rejected, so that the clustering is not repeated at
        // every call.
        entry.made[l] = true;
        const GpuMesh& finer = entry.levels[l - 1];
        entry.levels[l] = finer;
        std::vector<float> data;
        std::vector<std::uint32_t> indices;
        Interleave(*mesh, data, indices);
        const GpuMesh& whole = entry.levels[0];
        // Each level is clustered from the original vertices, not from the finer level, so
        // averaging errors do not add up.
        Simplify(data, indices, whole.boundsCentre - whole.boundsExtents,
                 whole.boundsCentre + whole.boundsExtents, kCoarseCells[l]);
        if (!indices.empty() &&
            static_cast<float>(indices.size()) <= kCoarseMostShare * static_cast<float>(finer.indexCount)) {
            entry.levels[l] = UploadBuffers(data, indices);
            // UploadBuffers leaves the bounds unset. Taking those of the whole mesh gives the same
            // box at every level of detail.
            entry.levels[l].boundsCentre = whole.boundsCentre;
            entry.levels[l].boundsExtents = whole.boundsExtents;
            ++uploads_;
        }
    }
    const GpuMesh& chosen = entry.levels[level];
    // A mesh without a usable triangle yields null, just as a missing mesh does, so callers have
    // one case to test.
    return chosen.indexCount > 0 ? &chosen : nullptr;
}

// Frees the copies whose engine object has been destroyed. The GL names are deleted inside the
// predicate, because they are lost once the entry is erased.
void GpuCache::Collect() {
    std::erase_if(textures_, [](auto& e) {
        if (!e.second.source.expired()) return false;
        glDeleteTextures(1, &e.second.id);
        return true;
    });
    std::erase_if(meshes_, [](auto& e) {
        if (!e.second.source.expired()) return false;
        DeleteMesh(e.second);
        return true;
    });
}

}  // namespace Render
