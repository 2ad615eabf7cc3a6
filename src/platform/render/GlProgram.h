#pragma once
#include <string>

#include "platform/render/Gl.h"

namespace ct {

// One linked GLSL program. Needs a current GL context for its whole life.
class GlProgram {
public:
    // Builds from vertex and fragment source; on failure id() is 0 and
    // error() says why (the driver's log of the stage that failed).
    GlProgram(const std::string& vertex, const std::string& fragment);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return id_; }
    const std::string& error() const { return error_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
    std::string error_;
};

}  // namespace ct
