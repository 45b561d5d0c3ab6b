# The driver of the main window (window_driver.h), which the window tests and the app benchmark
# share; included from the top level, so a build of the benchmarks alone has it too.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_library(rsq_window_driver STATIC ${CMAKE_CURRENT_LIST_DIR}/window_driver.cpp)
target_include_directories(rsq_window_driver PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(rsq_window_driver PUBLIC rsq::app Qt6::Test)
add_library(rsq::window_driver ALIAS rsq_window_driver)
rsq_target_defaults(rsq_window_driver)
