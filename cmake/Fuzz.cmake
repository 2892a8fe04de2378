# Fuzzing (fuzz/, scripts/fuzz): -DFLORIMO_FUZZ=ON with clang builds every target with the
# coverage libFuzzer needs and the address and undefined-behaviour sanitizers, and adds the
# fuzz_<reader> programs. Without it the fuzz targets are still built, as replay_<reader> tests.
option(FLORIMO_FUZZ "Build the libFuzzer programs (clang only)" OFF)
if(FLORIMO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "FLORIMO_FUZZ needs clang (CC=clang-14 CXX=clang++-14)")
  endif()
  if(FLORIMO_SANITIZE)
    message(FATAL_ERROR "FLORIMO_FUZZ brings its own sanitizers; leave FLORIMO_SANITIZE off")
  endif()
  set(_fuzz_flags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                  -fno-omit-frame-pointer -g)
  add_compile_options(${_fuzz_flags})
  add_link_options(-fsanitize=address,undefined)
endif()
