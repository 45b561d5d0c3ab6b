# Cross-building for 64-bit Windows with Debian's MinGW-w64 (posix threads) and the Qt, GMP, MPFR
# and GoogleTest that scripts/windows-deps.sh builds; the tests run under Wine.
#   cmake -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake \
#         -DRSQ_WINDOWS_DEPS=$(bash scripts/windows-deps.sh | tail -1)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# The -posix compilers by name: the default alternative is the -win32 thread model.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR /usr/bin/x86_64-w64-mingw32-gcc-ar-posix)
set(CMAKE_RANLIB /usr/bin/x86_64-w64-mingw32-gcc-ranlib-posix)

set(RSQ_WINDOWS_DEPS "" CACHE PATH "The prefix scripts/windows-deps.sh prints")
if(NOT IS_DIRECTORY "${RSQ_WINDOWS_DEPS}")
  message(FATAL_ERROR "Set RSQ_WINDOWS_DEPS to the prefix scripts/windows-deps.sh prints")
endif()
# The toolchain file is read again for every try_compile, which does not see the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RSQ_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${RSQ_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# moc, rcc and uic come from the amd64 Qt of the same version.
set(QT_HOST_PATH /usr)

# Where the compiler's own DLLs are, which every program built here needs beside it: its version's
# folder (as wine-run.sh finds it), and MinGW-w64's.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
                OUTPUT_VARIABLE rsq_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(rsq_compiler_runtime_dir "${rsq_libgcc}" DIRECTORY)
set(RSQ_MINGW_RUNTIME_DIRS ${rsq_compiler_runtime_dir} /usr/x86_64-w64-mingw32/lib)

# ctest and gtest_discover_tests run the programs under Wine (wine-run.sh), in a Wine prefix of
# the build tree, finding the DLLs of the deps prefix and of the compiler.
set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/env;RSQ_WINDOWS_DEPS=${RSQ_WINDOWS_DEPS};WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
    /bin/sh;${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
