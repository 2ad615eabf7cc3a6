/*
 * Compiles a vertex and a fragment shader and links them into one program, collecting driver logs
 * in error_ on the way. id_ is set as the last step, so a nonzero id means both stages and the
 * link succeeded, and the failure paths delete what was created.
 */
#include "platform/render/GlProgram.h"

namespace ct {

namespace {

// Whether a shader or program built; if not, its driver log goes to `err`.
template <class GetIv, class GetLog>
bool built(GLuint id, GLenum status, GetIv getIv, GetLog getLog, std::string& err) {
    GLint ok = 0;
    getIv(id, status, &ok);
    if (ok) return true;
    char log[2048];
    getLog(id, sizeof log, nullptr, log);
    err += log;
    return false;
}

GLuint compile(GLenum kind, const std::string& src, std::string& err) {
    GLuint s = glCreateShader(kind);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    if (built(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, err)) return s;
    glDeleteShader(s);
    return 0;
}

}  // namespace

GlProgram::GlProgram(const std::string& vertex, const std::string& fragment) {
    GLuint v = compile(GL_VERTEX_SHADER, vertex, error_);
    GLuint f = compile(GL_FRAGMENT_SHADER, fragment, error_);
    // Both stages are compiled before this test, so error_ can hold the logs of both.
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // GL keeps an attached shader alive until its program is deleted, so the program holds both
    // from here on.
    glDeleteShader(v);
    glDeleteShader(f);
    if (!built(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, error_)) {
        glDeleteProgram(p);
        return;
    }
    id_ = p;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

}  // namespace ct
