/*
 * Keeps the GL copies of the engine's textures and meshes, made when first asked for and found
 * again by the object's address. Each entry watches its source through a weak reference, so the
 * cache does not keep the source alive and can tell when an address has passed to a new object.
 * Textures are uploaded again when their update count or size changes. Collect frees the GL
 * objects whose sources are gone. All of it, construction and destruction included, needs the GL
 * context to be current.
 */
#include "desktop/GpuCache.h"

#include <algorithm>
#include <vector>

namespace Desktop {

namespace {

// Interleaved vertex: position, normal, texture coordinate, colour.
constexpr int kFloatsPerVertex = 12;

// Leaves the names in the struct, so the caller must overwrite or erase the entry afterwards.
void DeleteMesh(const GpuCache::GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
}

}  // namespace

// Makes a single opaque white texel, which Texture returns when there is nothing to upload, so
// callers get a name they can bind either way.
GpuCache::GpuCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

GpuCache::~GpuCache() {
    for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.id);
    for (auto& [key, entry] : meshes_) DeleteMesh(entry.gpu);
    glDeleteTextures(1, &white_);
}

// Fills the entry's GL texture with the picture and its whole chain of smaller levels. An existing
// GL name is kept and its storage specified anew, so the name stays the same across updates.
void GpuCache::Upload(TextureEntry& entry, const Engine::Texture2D& texture) {
    if (!entry.id) glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The engine keeps rows from the bottom up, as GL reads them.
    bool complete =
        texture.pixels().size() >= static_cast<std::size_t>(texture.width()) * texture.height() * 4;
    int w = texture.width(), h = texture.height();
    // With fewer bytes than width x height x 4, GL would read past the end of the vector. A null
    // pointer only reserves the storage, with undefined contents, and the smaller levels are then
    // skipped.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 complete ? texture.pixels().data() : nullptr);
    // The smaller levels by box filtering here: a software GL would compile blit shaders for it.
    std::vector<std::uint8_t> level(complete ? texture.pixels() : std::vector<std::uint8_t>());
    int levels = 1;
    // Halves each side, rounding down but not below 1, until both are 1: 5x3 gives 2x1 and then
    // 1x1, three levels in all.
    while (complete && (w > 1 || h > 1)) {
        int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        std::vector<std::uint8_t> next(static_cast<std::size_t>(nw) * nh * 4);
        for (int y = 0; y < nh; ++y) {
            // The clamp matters once a side is down to 1: both rows, or both columns below, are
            // then the same one and count twice in the average.
            int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int px, int py) {
                        return level[(static_cast<std::size_t>(py) * w + px) * 4 + c];
                    };
                    int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    // Adding 2 before dividing rounds to the nearest value: 0, 0, 255 and 255 sum
                    // to 510 and give 128, where plain division gives 127. The sum is an int, so
                    // four bytes cannot overflow it.
                    next[(static_cast<std::size_t>(y) * nw + x) * 4 + c] =
                        static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, levels++, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
        // The new level becomes the source of the next. Its size must change along with it, since
        // the lookup above uses w as the row length.
        level.swap(next);
        w = nw;
        h = nh;
    }
    // Limits sampling to the levels that were uploaded: 2 for the 5x3 example, and 0 when the
    // pixels were incomplete and only the base level exists.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    entry.updateCount = texture.updateCount();
    entry.width = texture.width();
    entry.height = texture.height();
}

// Returns the GL name for a texture, uploading it when it is new or has changed. Null and
// zero-sized textures get the white one.
GLuint GpuCache::Texture(const std::shared_ptr<Engine::Texture2D>& texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) return white_;
    auto [it, added] = textures_.try_emplace(texture.get());
    TextureEntry& entry = it->second;
    // The same address may come back for a new texture once the old one is gone.
    bool replaced = !added && entry.source.expired();
    // The update count alone would not do: a new texture at an old address may happen to have the
    // same count and size.
    if (added || replaced || entry.updateCount != texture->updateCount() || entry.width != texture->width() ||
        entry.height != texture->height()) {
        entry.source = texture;
        Upload(entry, *texture);
        ++uploads_;
    }
    return entry.id;
}

// Packs the mesh into one interleaved vertex buffer and an index buffer, recorded in a vertex
// array, and computes a bounding sphere.
GpuCache::GpuMesh GpuCache::Upload(const Engine::Mesh& mesh) {
    const auto count = mesh.vertices().size();
    std::vector<float> data(count * kFloatsPerVertex);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &data[i * kFloatsPerVertex];
        const auto& p = mesh.vertices()[i];
        // Each attribute is checked vertex by vertex, so a missing or short array is filled up
        // with an upward normal, zero texture coordinates and white.
        Engine::Vector3 n = i < mesh.normals().size() ? mesh.normals()[i] : Engine::Vector3(0.0f, 1.0f, 0.0f);
        Engine::Vector2 uv = i < mesh.uv().size() ? mesh.uv()[i] : Engine::Vector2(0.0f);
        Engine::Color c = i < mesh.colors().size() ? mesh.colors()[i] : Engine::Color::white();
        float values[kFloatsPerVertex] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
        std::copy(values, values + kFloatsPerVertex, v);
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.triangles().size());
    // An index beyond the last vertex would make GL fetch outside the vertex buffer.
    for (std::uint32_t index : mesh.triangles())
        if (index < count) indices.push_back(index);
    // Cuts the list to a multiple of three, as for 7 indices to 6.
    indices.resize(indices.size() / 3 * 3);

    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.ebo);
    // The vertex array records this binding, so it must be bound at this point and must be unbound
    // before another index buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    // Floats per attribute at locations 0 to 3, in the order they were packed. They start at
    // floats 0, 3, 6 and 8, or bytes 0, 12, 24 and 32 of a 48-byte vertex. The sizes must add up
    // to kFloatsPerVertex, and the shaders must use the same locations.
    const int sizes[4] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint attribute = 0; attribute < 4; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[attribute]);
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    if (count > 0) {
        Engine::Vector3 lo(mesh.vertices()[0]), hi(lo);
        for (const auto& p : mesh.vertices()) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // The centre is that of the bounding box, and the radius reaches the farthest vertex: for
        // (-1, 0, 0) and (3, 0, 0) the centre is (1, 0, 0) and the radius 2. A mesh without
        // vertices keeps the default bounds.
        gpu.boundsCentre = (lo + hi) * 0.5f;
        for (const auto& p : mesh.vertices())
            gpu.boundsRadius = std::max(gpu.boundsRadius, glm::distance(p, gpu.boundsCentre));
    }
    return gpu;
}

// Uploads a mesh once for as long as its object lives; unlike Texture, it does not look for later
// changes. The pointer refers to the cache's own entry, which Collect may erase once the mesh is
// gone.
const GpuCache::GpuMesh* GpuCache::Mesh(const std::shared_ptr<Engine::Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto [it, added] = meshes_.try_emplace(mesh.get());
    MeshEntry& entry = it->second;
    // The old mesh's buffers must go before the upload below overwrites their names, or nothing
    // could delete them any more.
    if (!added && entry.source.expired()) DeleteMesh(entry.gpu);
    if (added || entry.source.expired()) {
        entry.source = mesh;
        entry.gpu = Upload(*mesh);
        ++uploads_;
    }
    // Null also stands for a mesh with nothing to draw. Its entry stays, so it is not uploaded
    // again at every call.
    return entry.gpu.indexCount > 0 ? &entry.gpu : nullptr;
}

// Deletes the GL objects before their entries, which hold the only names for them. Live sources
// are left alone.
void GpuCache::Collect() {
    std::erase_if(textures_, [](auto& e) {
        if (!e.second.source.expired()) return false;
        glDeleteTextures(1, &e.second.id);
        return true;
    });
    std::erase_if(meshes_, [](auto& e) {
        if (!e.second.source.expired()) return false;
        DeleteMesh(e.second.gpu);
        return true;
    });
}

}  // namespace Desktop
