# rsq_target_defaults(TARGET): what every target of our own compiles with, warnings and number
# semantics.
function(rsq_target_defaults target)
  # Warnings, as errors with RSQ_WERROR (the test command sets it; a user's build on a newer
  # compiler is not stopped by a warning it adds); third-party headers come in as SYSTEM.
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
    -Wnon-virtual-dtor -Woverloaded-virtual)
  if(RSQ_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # The belt's last digit depends on where values are rounded, so the compiler must neither
  # fuse multiply-adds nor relax IEEE semantics.
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()
