# Warnings are errors everywhere in our own code.
function(florimo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
                                           -Wnon-virtual-dtor)
endfunction()
