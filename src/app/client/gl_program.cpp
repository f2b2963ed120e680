/*
 * Compiles a vertex and a fragment shader and links them into one program. Each stage is checked
 * at once, and a failure throws with the shader's name and the driver's log, so a constructed
 * GlProgram always holds a linked program. A GL context must be current throughout, including at
 * destruction.
 */
#include "app/client/gl_program.h"

#include <stdexcept>
#include <vector>

namespace vk {
namespace {

GLuint Compile(const char* name, GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so an empty log still reads as a terminated string.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("the ") + name +
                                 " shader does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked here; OpenGL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        // A throwing constructor never reaches the destructor, so the program is deleted here.
        glDeleteProgram(id_);
        id_ = 0;
        throw std::runtime_error(std::string("the ") + name +
                                 " shaders do not link: " + log.data());
    }
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

}  // namespace vk
