#!/bin/sh
# Builds the browser edition's libraries for WebAssembly from Debian's source packages:
#   web/build-libraries.sh DIR
# DIR/src holds the unpacked sources (apt-get source), DIR/build the build trees and DIR/prefix
# what the game links (headers, static libraries, CMake package files). A library is built once:
# DIR/<package>.stamp names the source version it was built from, and a new version (or a
# removed stamp) builds it again. Needs emscripten (emcmake, emcc) and a deb-src entry in apt's
# sources (scripts/setup web adds one).
set -eu
mkdir -p "$1"
top=$(cd "$1" && pwd)
src=$top/src
prefix=$top/prefix
mkdir -p "$src" "$top/build" "$prefix/lib" "$prefix/include"
jobs=$(nproc 2>/dev/null || echo 2)

# Emscripten's helpers are Node.js programs that use Debian's acorn module.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# unpack PACKAGE: the source folder of PACKAGE's candidate version, fetched once.
unpack() {
  dsc=$(ls "$src/$1"_*.dsc 2>/dev/null | head -n1 || true)
  if [ -z "$dsc" ]; then
    (cd "$src" && apt-get source -qq "$1" >/dev/null 2>&1) || {
      echo "web: cannot fetch the source package $1 (is there a deb-src entry? see scripts/setup web)" >&2
      exit 1
    }
    dsc=$(ls "$src/$1"_*.dsc | head -n1)
  fi
  version=$(sed -n 's/^Version: //p' "$dsc" | head -n1)
  upstream=${version#*:}
  upstream=${upstream%-*}
  echo "$src/$1-$upstream"
}

# built PACKAGE FOLDER: true when PACKAGE was already built from FOLDER.
built() {
  [ -f "$top/$1.stamp" ] && [ "$(cat "$top/$1.stamp")" = "$2" ]
}

# cmake_library PACKAGE OPTIONS...: a CMake build of PACKAGE into the prefix.
cmake_library() {
  package=$1
  shift
  folder=$(unpack "$package")
  built "$package" "$folder" && return 0
  echo "web: building $package for WebAssembly"
  rm -rf "$top/build/$package"
  emcmake cmake -S "$folder" -B "$top/build/$package" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$top/build/$package.log" 2>&1 &&
    cmake --build "$top/build/$package" --target install -j "$jobs" >>"$top/build/$package.log" 2>&1 || {
      echo "web: $package did not build; see $top/build/$package.log" >&2
      tail -n 20 "$top/build/$package.log" >&2
      exit 1
    }
  echo "$folder" >"$top/$package.stamp"
}

# zlib's own build scripts make a shared library and its configure step probes the host; its
# fifteen files are simply compiled.
zlib_library() {
  folder=$(unpack zlib)
  built zlib "$folder" && return 0
  echo "web: building zlib for WebAssembly"
  out=$top/build/zlib
  rm -rf "$out"
  mkdir -p "$out"
  cp "$folder/zconf.h.in" "$out/zconf.h"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc -O2 -I"$out" -DHAVE_UNISTD_H -c "$folder/$f.c" -o "$out/$f.o"
  done
  rm -f "$prefix/lib/libz.a"
  emar rcs "$prefix/lib/libz.a" "$out"/*.o
  cp "$folder/zlib.h" "$out/zconf.h" "$prefix/include/"
  echo "$folder" >"$top/zlib.stamp"
}

zlib_library
cmake_library pugixml -DPUGIXML_BUILD_TESTS=OFF
cmake_library simdjson -DSIMDJSON_DEVELOPER_MODE=OFF -DSIMDJSON_JUST_LIBRARY=ON
cmake_library box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# FreeType reads gzip-packed fonts through the zlib above, not a copy of its own.
cmake_library freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include"
# The page runs on one thread.
cmake_library libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
# PNG and JPEG through SDL_image's own stb_image (and its PNG writer for screenshots).
cmake_library libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF \
  -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_PNG=ON
cmake_library libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# MP3 through SDL_mixer's own dr_mp3, OGG through its stb_vorbis, WAV built in.
cmake_library libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=STB \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF
