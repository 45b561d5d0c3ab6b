# Our own targets build with these warnings, as errors with RSQ_WERROR (the test command sets it;
# a user's build on a newer compiler is not stopped by a warning it adds); third-party headers
# come in as SYSTEM.
# The belt's last digit depends on where values are rounded, so the compiler must neither
# fuse multiply-adds nor relax IEEE semantics.
function(rsq_target_defaults target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
    -Wnon-virtual-dtor -Woverloaded-virtual
    -ffp-contract=off -fno-fast-math)
  if(RSQ_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
