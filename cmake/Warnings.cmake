# Our own targets build with warnings as errors; third-party headers come in as SYSTEM.
# The belt's last digit depends on where values are rounded, so the compiler must neither
# fuse multiply-adds nor relax IEEE semantics.
function(rsq_target_defaults target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
    -Wnon-virtual-dtor -Woverloaded-virtual -Werror
    -ffp-contract=off -fno-fast-math)
endfunction()
