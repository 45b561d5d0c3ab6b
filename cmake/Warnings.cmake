# Our own targets build with warnings as errors; third-party headers come in as SYSTEM.
# The belt's last digit depends on where values are rounded, so the compiler must neither
# fuse multiply-adds nor relax IEEE semantics.
if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
  message(FATAL_ERROR "The belt computation needs the x87 80-bit long double of x86")
endif()

function(rsq_target_defaults target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
    -Wnon-virtual-dtor -Woverloaded-virtual -Werror
    -ffp-contract=off -fno-fast-math)
endfunction()
