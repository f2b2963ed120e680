#pragma once

#include <string>

#include "app/client/gl.h"

namespace vk {

// A linked shader program; throws std::runtime_error with the driver's log when a shader does
// not compile (a broken installation: the shaders are ours and fixed).
class GlProgram {
  public:
    GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

}  // namespace vk
