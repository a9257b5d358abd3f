/*
 * Gathers coloured, textured triangles in memory and hands them to GL in one stream draw per run
 * of equal textures. Quad and Triangle pass through Use, which draws the pending vertices before
 * another texture takes over, so the order of calls is the order of drawing. GL reads the program,
 * blending and scissor at the flush, so a caller has to flush before changing them.
 */
#include "render/QuadBatch.h"

#include <cstddef>

namespace Render {

QuadBatch::QuadBatch() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    // Batched geometry faces the viewer: a fixed normal towards it.
    glVertexAttrib3f(1, 0.0f, 0.0f, -1.0f);
    glBindVertexArray(0);
    vertices_.reserve(6 * 1024);
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::Use(GLuint texture) {
    // texture_ still names the texture of the pending vertices here; overwriting it first would
    // draw them with the wrong picture.
    if (texture != texture_ && !vertices_.empty()) Flush();
    texture_ = texture;
}

void QuadBatch::Quad(GLuint texture, const Engine::Vector3 (&p)[4], const Engine::Vector2 (&uv)[4],
                     const Engine::Color& c) {
    Use(texture);
    auto vertex = [&](int i) { return Vertex{p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a}; };
    // Both triangles share the diagonal from corner 0 to corner 2, so four corners become six
    // vertices.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(vertex(i));
}

void QuadBatch::Triangle(GLuint texture, const Vertex& a, const Vertex& b, const Vertex& c) {
    Use(texture);
    vertices_.insert(vertices_.end(), {a, b, c});
}

void QuadBatch::Flush() {
    if (vertices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
    ++drawCalls_;
}

}  // namespace Render
