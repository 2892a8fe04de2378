# Warnings are errors everywhere in our own code.
function(florimo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
                                           -Wnon-virtual-dtor)
  # GCC 12 reports false -Wrestrict positives inside std::string at -O2 (its bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
