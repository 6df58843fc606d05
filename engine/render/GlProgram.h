#pragma once
// Internal to the renderer: compiles one GLSL source for both desktop GL 3.3 core and GLES 3.0.
// The sources are written in the common subset; a version and precision prelude chosen at run
// time is put in front of each stage.

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace engine::gl {

/// Owns a linked program object.
class Program {
public:
    Program() = default;
    ~Program();
    Program(Program&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    Program& operator=(Program&& other) noexcept;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// Builds from vertex and fragment bodies; false with the compiler's log in `error`.
    bool Build(bool gles, std::string_view name, std::string_view vertex, std::string_view fragment,
               std::string& error);
    GLuint Id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

std::string Prelude(bool gles);

}  // namespace engine::gl
