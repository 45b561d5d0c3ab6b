# The x87 twin: the core's sources built a second time with Extended as the processor's own long
# double, namespace rsq renamed to rsq_x87, so one program can run the program's MPFR arithmetic
# and the x87 unit's side by side. Test code only, and only where long double is the x87 format.

set(RSQ_X87_DIR ${CMAKE_CURRENT_LIST_DIR})

# exp and ln come from the program's MPFR on both sides (long_double_bits.h).
add_library(rsq_x87_program_exp_ln STATIC ${RSQ_X87_DIR}/program_exp_ln.cpp)
target_include_directories(rsq_x87_program_exp_ln PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(rsq_x87_program_exp_ln PUBLIC rsq::runtime)
rsq_target_defaults(rsq_x87_program_exp_ln)

# rsq_add_x87_twin(TARGET SOURCES...): a static library of the core's sources, except the MPFR
# arithmetic, plus the given ones, all in namespace rsq_x87.
function(rsq_add_x87_twin target)
  set(sources ${RSQ_X87_DIR}/extended_x87.cpp)
  foreach(library rsq_runtime rsq_stats)
    get_target_property(library_sources ${library} SOURCES)
    get_target_property(library_dir ${library} SOURCE_DIR)
    list(REMOVE_ITEM library_sources extended.cpp)
    list(TRANSFORM library_sources PREPEND ${library_dir}/)
    list(APPEND sources ${library_sources})
  endforeach()
  add_library(${target} STATIC ${sources} ${ARGN})
  # The shadow runtime/extended.h stands before the program's.
  target_include_directories(${target} BEFORE PUBLIC ${RSQ_X87_DIR}/shadow)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE rsq=rsq_x87)
  target_link_libraries(${target} PRIVATE rsq_x87_program_exp_ln)
  rsq_target_defaults(${target})
endfunction()
