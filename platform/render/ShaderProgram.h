#pragma once
// Builds the GL programs of the renderers (the scene's and the UI's) from GLSL bodies written in
// the part of the language GLES 3.0 shares with desktop 3.3 core; only the header put before them
// differs.
#include "platform/render/GlApi.h"

#include <string>

namespace engine {

// Compiles both stages (each `defines`, then the body) and links them. Returns 0, with what the
// compiler or linker said in `error`, when a stage does not compile or the program does not link.
GLuint buildShaderProgram(const char* vertex, const char* fragment, const char* defines, std::string& error);

} // namespace engine
