# The browser build's libraries. Bullet, SDL2, Dear ImGui, SQLite, GMP and zlib were built with emcc
# from their Debian sources into TF_WEB_DEPS (scripts/web-deps.sh); the header-only libraries
# (GLM, nlohmann/json, spdlog with fmt, stb) are Debian's own headers; OpenGL ES 3 (WebGL 2)
# and OpenAL come with emscripten. The targets carry the desktop names so the folders' lists of
# libraries stay the same.
set(TF_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Libraries built for the browser")
set(web_prefix "${TF_WEB_DEPS}/prefix")
if(NOT EXISTS "${web_prefix}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "No browser libraries in ${web_prefix}: run scripts/web-deps.sh ${TF_WEB_DEPS} first")
endif()

# C++20 headers that emscripten's C++ library does not have under their standard names yet.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/platform/app/web/compat")
# C++ exceptions and the symmetric transfer of coroutines as WebAssembly has them natively. Only
# the tail calls coroutines must make: clang 14 turns ordinary calls into tail calls too, and
# those lose arguments passed by reference to the caller's frame (a raycast then gets another
# ray), so that optimisation stays off.
option(TF_WEB_COMPAT "The build for browsers without WebAssembly exceptions or tail calls" OFF)
if(TF_WEB_COMPAT)
  # Exceptions caught through JavaScript, coroutines resumed by ordinary calls: slower, but every
  # browser with WebAssembly runs it. The page loads it where the fast build cannot compile.
  add_compile_options(-fexceptions -fno-optimize-sibling-calls)
  add_link_options(-fexceptions)
else()
  add_compile_options(-fwasm-exceptions -mtail-call -fno-optimize-sibling-calls)
  add_link_options(-fwasm-exceptions -mtail-call)
endif()
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/platform/app/web/compat/tf_ranges_find.h"
                    -Wno-deprecated-experimental-coroutine)

# Only the header-only libraries' folders of /usr/include, never the system's C headers.
set(web_host_include "${CMAKE_BINARY_DIR}/host-include")
foreach(dir glm nlohmann spdlog fmt stb)
  if(NOT EXISTS "${web_host_include}/${dir}")
    file(MAKE_DIRECTORY "${web_host_include}")
    file(CREATE_LINK "/usr/include/${dir}" "${web_host_include}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(tf_web_target name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEFS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  endif()
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  target_compile_definitions(${name} INTERFACE ${ARG_DEFS})
  target_link_options(${name} INTERFACE ${ARG_OPTIONS})
endfunction()

tf_web_target(glm::glm INCLUDES "${web_host_include}")
tf_web_target(nlohmann_json::nlohmann_json INCLUDES "${web_host_include}")
tf_web_target(fmt::fmt INCLUDES "${web_host_include}" DEFS FMT_HEADER_ONLY=1)
tf_web_target(spdlog::spdlog INCLUDES "${web_host_include}" LIBS fmt::fmt DEFS SPDLOG_FMT_EXTERNAL)
tf_web_target(tf_stb INCLUDES "${web_host_include}/stb")
tf_web_target(SDL2::SDL2 INCLUDES "${web_prefix}/include/SDL2" LIBS "${web_prefix}/lib/libSDL2.a")
tf_web_target(OpenAL::OpenAL OPTIONS -lopenal)
tf_web_target(SQLite::SQLite3 INCLUDES "${web_prefix}/include" LIBS "${web_prefix}/lib/libsqlite3.a")
tf_web_target(ZLIB::ZLIB INCLUDES "${web_prefix}/include" LIBS "${web_prefix}/lib/libz.a")
tf_web_target(PkgConfig::GMPXX INCLUDES "${web_prefix}/include"
              LIBS "${web_prefix}/lib/libgmpxx.a" "${web_prefix}/lib/libgmp.a")
tf_web_target(tf_bullet INCLUDES "${web_prefix}/include/bullet"
              LIBS "${web_prefix}/lib/libBulletDynamics.a" "${web_prefix}/lib/libBulletCollision.a"
                   "${web_prefix}/lib/libLinearMath.a")
tf_web_target(tf_imgui INCLUDES "${web_prefix}/include/imgui" LIBS "${web_prefix}/lib/libimgui.a")
# WebGL 2 is OpenGL ES 3.0: the GL headers come with emscripten and the shaders take the GLES header.
tf_web_target(PkgConfig::EPOXY DEFS TF_GLES OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# Reminders go to the browser's Notification API, not to D-Bus.
tf_web_target(PkgConfig::DBUS)
