#pragma once
#include "render/Gl.h"

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace Render {

// Textured, coloured triangles gathered in one stream and drawn in as few calls as the textures allow:
// sprites, particles, glyphs and UI. The caller sets up the program before a flush.
class QuadBatch {
public:
    struct Vertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
    };

    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Corners in order around the quad (bottom-left, top-left, top-right, bottom-right, say).
    void Quad(GLuint texture, const Engine::Vector3 (&corners)[4], const Engine::Vector2 (&uv)[4],
              const Engine::Color& color);
    void Triangle(GLuint texture, const Vertex& a, const Vertex& b, const Vertex& c);
    // Draws what was gathered; a change of texture flushes by itself.
    void Flush();
    int drawCalls() const { return drawCalls_; }
    void ResetCounters() { drawCalls_ = 0; }

private:
    void Use(GLuint texture);

    GLuint vao_ = 0, vbo_ = 0;
    GLuint texture_ = 0;
    std::vector<Vertex> vertices_;
    int drawCalls_ = 0;
};

}  // namespace Render
