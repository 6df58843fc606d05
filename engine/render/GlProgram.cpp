/*
 * Turns a pair of GLSL bodies into a linked program and manages the lifetime of its GL name. Build
 * puts the prelude before each body, compiles both stages, links them and replaces the held
 * program only when all of that worked. Its calls need a current GL context, as does destroying a
 * program that was built.
 */
#include "engine/render/GlProgram.h"

#include <vector>

namespace engine::gl {

// GLSL wants the version directive first, so shader bodies must not carry their own. GLES fragment
// shaders have no default precision for float or sampler2DShadow, hence the extra lines.
std::string Prelude(bool gles) {
    if (gles)
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

Program::~Program() {
    // Zero means nothing is owned, as after a move, and then no GL call is made.
    if (id_) glDeleteProgram(id_);
}

Program& Program::operator=(Program&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

namespace {

GLuint Compile(GLenum stage, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so an empty log still reads as a valid empty string.
        std::vector<char> buffer(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, buffer.data());
        log = buffer.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool Program::Build(bool gles, std::string_view name, std::string_view vertex,
                    std::string_view fragment, std::string& error) {
    const std::string prelude = Prelude(gles);
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, prelude + std::string(vertex), log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude + std::string(fragment), log);
    if (!fs) {
        // The vertex stage has already compiled and would leak on this early return.
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> buffer(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, buffer.data());
        error = std::string(name) + " link: " + buffer.data();
        glDeleteProgram(program);
        return false;
    }
    // Reached only after a successful link, so a failed rebuild leaves the previous program
    // usable. Uniform locations fetched from the old program must be queried again.
    if (id_) glDeleteProgram(id_);
    id_ = program;
    return true;
}

}  // namespace engine::gl
