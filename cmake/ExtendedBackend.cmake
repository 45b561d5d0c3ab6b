# Extended precision: the x87 unit's own long double (x86 only, the reference and the fastest) or
# GNU MPFR emulating the same 80-bit format bit for bit on any processor. On both, exp and ln are
# correctly rounded (x87: a double-extended evaluation, MPFR where it cannot decide).
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(rsq_default_backend x87)
else()
  set(rsq_default_backend mpfr)
endif()
set(RSQ_EXTENDED_BACKEND ${rsq_default_backend} CACHE STRING
    "Extended precision: x87 (long double of x86) or mpfr (portable)")
set_property(CACHE RSQ_EXTENDED_BACKEND PROPERTY STRINGS x87 mpfr)

if(RSQ_EXTENDED_BACKEND STREQUAL "x87")
  if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$")
    message(FATAL_ERROR "RSQ_EXTENDED_BACKEND=x87 needs the x87 80-bit long double of x86; "
                        "this is ${CMAKE_SYSTEM_PROCESSOR}: use -DRSQ_EXTENDED_BACKEND=mpfr")
  endif()
elseif(NOT RSQ_EXTENDED_BACKEND STREQUAL "mpfr")
  message(FATAL_ERROR "RSQ_EXTENDED_BACKEND must be x87 or mpfr, not '${RSQ_EXTENDED_BACKEND}'")
endif()
message(STATUS "Extended precision backend: ${RSQ_EXTENDED_BACKEND}")

# rsq::mpfr, found only where something needs it.
function(rsq_find_mpfr)
  if(TARGET rsq::mpfr)
    return()
  endif()
  find_path(RSQ_MPFR_INCLUDE_DIR mpfr.h)
  find_library(RSQ_MPFR_LIBRARY mpfr)
  find_library(RSQ_GMP_LIBRARY gmp)
  if(NOT RSQ_MPFR_INCLUDE_DIR OR NOT RSQ_MPFR_LIBRARY OR NOT RSQ_GMP_LIBRARY)
    message(FATAL_ERROR "The mpfr backend needs GNU MPFR and GMP (Debian: libmpfr-dev)")
  endif()
  add_library(rsq::mpfr INTERFACE IMPORTED GLOBAL)
  target_include_directories(rsq::mpfr SYSTEM INTERFACE ${RSQ_MPFR_INCLUDE_DIR})
  target_link_libraries(rsq::mpfr INTERFACE ${RSQ_MPFR_LIBRARY} ${RSQ_GMP_LIBRARY})
endfunction()

# Makes `target` use the given backend: its source, its definition and MPFR, which the x87
# backend needs too for exp and ln correctly rounded.
function(rsq_use_extended_backend target backend)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/runtime/extended_${backend}.cpp)
  if(backend STREQUAL "x87")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/runtime/extended_x87_exp_ln.cpp)
  endif()
  rsq_find_mpfr()
  target_link_libraries(${target} PUBLIC rsq::mpfr)
  if(backend STREQUAL "mpfr")
    target_compile_definitions(${target} PUBLIC RSQ_EXTENDED_MPFR)
  endif()
endfunction()

# A static library holding a second copy of the given core sources built on MPFR, with the
# namespace rsq renamed to rsq_mpfr, so that one program can run both backends side by side.
# Only the sources passed in (which name their own namespace for the outside) see the renaming.
function(rsq_add_mpfr_twin target)
  set(sources)
  foreach(library rsq_runtime rsq_stats)
    get_target_property(library_sources ${library} SOURCES)
    get_target_property(library_dir ${library} SOURCE_DIR)
    foreach(source IN LISTS library_sources)
      if(NOT source MATCHES "extended_")
        list(APPEND sources ${library_dir}/${source})
      endif()
    endforeach()
  endforeach()
  add_library(${target} STATIC ${sources} ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${target} PRIVATE rsq=rsq_mpfr)
  rsq_use_extended_backend(${target} mpfr)
  rsq_target_defaults(${target})
endfunction()
