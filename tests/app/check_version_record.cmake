# Reads the version record out of the built executable, as `strings` would:
#   cmake -DEXECUTABLE=path/to/R-square "-DEXPECTED=FileVersion=... ProductVersion=..." -P this
file(STRINGS "${EXECUTABLE}" records REGEX "^FileVersion=")
if(NOT records STREQUAL EXPECTED)
  message(FATAL_ERROR "version record: '${records}', expected '${EXPECTED}'")
endif()
message(STATUS "version record: ${records}")
