# Every third-party library comes from a Debian 12 package (scripts/packages.txt).
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Bullet REQUIRED)
find_package(glm REQUIRED)
find_package(OpenAL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(SQLite3 REQUIRED)
# Replays are packed with zlib.
find_package(ZLIB REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
include(GoogleTest)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(GMPXX REQUIRED IMPORTED_TARGET gmpxx)
# The desktop notification service is reached over D-Bus (platform_services links it).
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)
# The sound generator stores its sounds as Ogg Vorbis (the game decodes them with stb_vorbis).
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)

# Bullet's config gives variables, not targets.
add_library(tf_bullet INTERFACE)
target_include_directories(tf_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(tf_bullet INTERFACE ${BULLET_LIBRARIES})

# Dear ImGui ships as a shared library with its backends in Debian.
find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
find_library(IMGUI_LIBRARY imgui REQUIRED)
add_library(tf_imgui INTERFACE)
target_include_directories(tf_imgui SYSTEM INTERFACE ${IMGUI_INCLUDE_DIR})
# Debian's static libimgui needs stb's rect packer and libGL.
target_link_libraries(tf_imgui INTERFACE ${IMGUI_LIBRARY} stb GL)

find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(tf_stb INTERFACE)
target_include_directories(tf_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
