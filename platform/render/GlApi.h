#pragma once
// OpenGL for the renderers (inside platform/ only): libepoxy's loader for OpenGL 3.3 core on
// desktop, the OpenGL ES 3.0 headers in the browser (WebGL 2).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
