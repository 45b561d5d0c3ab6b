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
  add_library(rsq::mpfr_headers INTERFACE IMPORTED GLOBAL)
  target_include_directories(rsq::mpfr_headers SYSTEM INTERFACE ${RSQ_MPFR_INCLUDE_DIR})
  add_library(rsq::mpfr INTERFACE IMPORTED GLOBAL)
  target_link_libraries(rsq::mpfr INTERFACE rsq::mpfr_headers ${RSQ_MPFR_LIBRARY} ${RSQ_GMP_LIBRARY})
  # The name the system's loader knows the library by (libmpfr.so.6), for loading it on demand.
  get_filename_component(real_library "${RSQ_MPFR_LIBRARY}" REALPATH)
  get_filename_component(real_name "${real_library}" NAME)
  if(NOT real_name MATCHES "^(libmpfr\\.so\\.[0-9]+)")
    message(FATAL_ERROR "Cannot tell the versioned name of ${RSQ_MPFR_LIBRARY} (${real_name})")
  endif()
  set(RSQ_MPFR_LIBRARY_NAME ${CMAKE_MATCH_1} CACHE INTERNAL "MPFR's shared library, as loaded")
endfunction()

# Makes `target` use the given backend: its source, its definition and MPFR, which the x87
# backend needs too for exp and ln correctly rounded, though only now and then.
function(rsq_use_extended_backend target backend)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/runtime/extended_${backend}.cpp)
  rsq_find_mpfr()
  if(backend STREQUAL "x87")
    # MPFR only where the fast evaluation cannot decide, loaded then: not linked.
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/runtime/extended_x87_exp_ln.cpp
                                     ${PROJECT_SOURCE_DIR}/src/runtime/mpfr_on_demand.cpp)
    target_link_libraries(${target} PRIVATE rsq::mpfr_headers ${CMAKE_DL_LIBS})
    target_compile_definitions(${target} PRIVATE RSQ_MPFR_LIBRARY_NAME="${RSQ_MPFR_LIBRARY_NAME}")
  else()
    target_link_libraries(${target} PUBLIC rsq::mpfr)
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
      if(NOT source MATCHES "extended_|mpfr_on_demand")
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
