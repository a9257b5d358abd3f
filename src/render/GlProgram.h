#pragma once
#include "render/Gl.h"

#include <string>
#include <unordered_map>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace Render {

class ProgramCache;

// A linked GLSL program and its uniforms by name.
class GlProgram {
public:
    // Throws std::runtime_error with the compiler's log when a stage does not compile or link. With a
    // cache, loaded from the binary kept there when there is one, else compiled and kept.
    GlProgram(const char* vertexSource, const char* fragmentSource, ProgramCache* cache = nullptr);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name);

    void Set(const char* name, int value) { glUniform1i(Uniform(name), value); }
    void Set(const char* name, float value) { glUniform1f(Uniform(name), value); }
    void Set(const char* name, const Engine::Vector2& v) { glUniform2f(Uniform(name), v.x, v.y); }
    void Set(const char* name, const Engine::Vector3& v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
    void Set(const char* name, const Engine::Color& c) { glUniform4f(Uniform(name), c.r, c.g, c.b, c.a); }
    void Set(const char* name, const Engine::Matrix4x4& m);
    void Set(const char* name, const glm::mat3& m);

private:
    GLuint program_ = 0;
    // By the address of the name: callers pass string literals, so a lookup allocates nothing.
    std::unordered_map<const char*, GLint> uniforms_;
};

}  // namespace Render
