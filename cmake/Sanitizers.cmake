if(FLORIMO_SANITIZE)
  set(_san -fsanitize=address,undefined,leak -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${_san})
  add_link_options(${_san})
  # Third-party leaks only (see the file); tests get it through their environment, other runs
  # through LSAN_OPTIONS (.ci/run sets it).
  set(FLORIMO_LSAN_OPTIONS "suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan-suppressions.txt"
      CACHE INTERNAL "LSAN_OPTIONS for sanitizer runs")
else()
  set(FLORIMO_LSAN_OPTIONS "" CACHE INTERNAL "")
endif()
