# The libraries of the browser edition, found in the prefix scripts/web built them into from
# Debian's source packages (CMAKE_PREFIX_PATH points there). The engine links them under the
# names the desktop build gives them, so engine/ and game/ build the same way for both.
find_package(ZLIB REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(simdjson CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(freetype CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
# SDL_image decodes PNG and JPEG with its own stb_image here, but its package file still asks
# for libpng and libjpeg when those formats are on: stand-ins satisfy it.
add_library(PNG::PNG INTERFACE IMPORTED)
add_library(JPEG::JPEG INTERFACE IMPORTED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)

# SDL and its image, font and sound libraries: what pkg-config's "sdl2 SDL2_image SDL2_ttf
# SDL2_mixer" gives the desktop build.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2
                      INTERFACE SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static
                                SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static freetype)
# SDL's own headers are included both as <SDL2/SDL.h> and as <SDL.h>.
get_target_property(_sdl_include SDL2::SDL2-static INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(PkgConfig::SDL2 INTERFACE ${_sdl_include})

# The page runs on the browser's one thread: the engine's worker pool finds a single core and
# starts no thread. (SDL's package file has already made Threads::Threads.)
if(NOT TARGET Threads::Threads)
  add_library(Threads::Threads INTERFACE IMPORTED)
endif()

# The software rasterizer's SSE2 spans run on WebAssembly's SIMD, which every current browser
# has (emscripten maps the SSE2 intrinsics onto it).
add_compile_options(-msimd128 -msse2)
