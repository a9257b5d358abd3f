/*
 * Builds a GL program from two GLSL stages and sets its matrix uniforms by name. The constructor
 * first asks the ProgramCache, when it is given one, for a program under the full source text;
 * failing that it compiles both stages, links them and hands the result to the cache to store. The
 * setters go through Uniform, which asks GL for each location once. glUniform calls act on the
 * program in use, so Use must come before Set.
 */
#include "render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <vector>

#include "render/ProgramCache.h"

namespace Render {

namespace {

// The version line of the host's GL, with the precision GLSL ES asks to be stated.
#ifdef __EMSCRIPTEN__
constexpr const char* kVersion = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr const char* kVersion = "#version 330 core\n";
#endif

GLuint Compile(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    const char* parts[] = {kVersion, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // One zeroed byte more than GL reports keeps the text terminated even when the log length
        // is 0.
        std::vector<char> log(static_cast<std::size_t>(length) + 1);
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log.data());
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, ProgramCache* cache) {
    program_ = glCreateProgram();
    // The zero byte marks where the vertex stage ends, so text moved from one stage to the other
    // gives a different key.
    const std::string sources = std::string(kVersion) + vertexSource + '\0' + kVersion + fragmentSource;
    if (cache && cache->Load(sources, program_)) return;
    GLuint vertex = 0, fragment = 0;
    try {
        vertex = Compile(GL_VERTEX_SHADER, vertexSource);
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the program is deleted here too. A
        // stage not yet compiled is still 0, which glDeleteShader ignores.
        glDeleteShader(vertex);
        glDeleteProgram(program_);
        throw;
    }
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
#ifndef __EMSCRIPTEN__
    // The hint takes effect at the next link, so it has to precede glLinkProgram.
    if (cache && cache->enabled()) glProgramParameteri(program_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glLinkProgram(program_);
    // Detached as well as deleted: a shader still attached lives on with its compiled form, which the
    // linked program no longer needs.
    glDetachShader(program_, vertex);
    glDetachShader(program_, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        glDeleteProgram(program_);
        throw std::runtime_error(std::string("shaders do not link: ") + log);
    }
    if (cache) cache->Store(sources, program_);
}

GlProgram::~GlProgram() {
    glDeleteProgram(program_);
}

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint location = glGetUniformLocation(program_, name);
    // A name GL does not know is stored as -1, which glUniform calls silently ignore.
    uniforms_.emplace(name, location);
    return location;
}

void GlProgram::Set(const char* name, const Engine::Matrix4x4& m) {
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

void GlProgram::Set(const char* name, const glm::mat3& m) {
    glUniformMatrix3fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace Render
