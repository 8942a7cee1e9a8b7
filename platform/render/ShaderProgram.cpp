/*
 * Turns a vertex and a fragment body into one linked GL program on the current context. Each stage
 * is compiled separately, with its log gathered in the shared error text, and the stage objects
 * are released whether or not linking succeeds.
 */
#include "platform/render/ShaderProgram.h"

namespace engine {
namespace {

#if defined(TF_GLES)
const char* kHeader = "#version 300 es\nprecision mediump float;\n";
#else
const char* kHeader = "#version 330 core\n";
#endif

// A compiled stage, or 0 with the compiler's log added to `error`.
GLuint compileStage(GLenum stage, const char* defines, const char* body, std::string& error) {
    GLuint s = glCreateShader(stage);
    // GL joins the three strings in this order. The header has to lead because #version must come
    // before everything else in a shader.
    const char* sources[] = {kHeader, defines, body};
    glShaderSource(s, 3, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char buffer[4096] = {};
    glGetShaderInfoLog(s, sizeof buffer, nullptr, buffer);
    error += std::string(stage == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + buffer;
    glDeleteShader(s);
    return 0;
}

} // namespace

GLuint buildShaderProgram(const char* vertex, const char* fragment, const char* defines, std::string& error) {
    error.clear();
    const GLuint vs = compileStage(GL_VERTEX_SHADER, defines, vertex, error);
    const GLuint fs = compileStage(GL_FRAGMENT_SHADER, defines, fragment, error);
    // Checked only after both stages were tried, so `error` can hold both logs. glDeleteShader
    // ignores 0.
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL keeps an attached shader alive until its program is deleted, so this is allowed right
    // after linking.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    char buffer[4096] = {};
    glGetProgramInfoLog(p, sizeof buffer, nullptr, buffer);
    error = std::string("link: ") + buffer;
    glDeleteProgram(p);
    return 0;
}

} // namespace engine
