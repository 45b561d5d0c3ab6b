# Which addresses stop the configure: cmake/ProgramFacts.cmake run alone on each case, which must
# go on, or stop with a message that names the variable.
#   cmake -DMODULE=cmake/ProgramFacts.cmake -P tests/cmake/program_facts_check.cmake
cmake_minimum_required(VERSION 3.25)

# variable | value | goes on or stops
set(cases
  "RSQ_WEB_ADDRESS||stops"
  "RSQ_WEB_ADDRESS|not a url|stops"
  "RSQ_WEB_ADDRESS|ftp://x|stops"
  "RSQ_WEB_ADDRESS|https://|stops"
  "RSQ_WEB_ADDRESS|example.net|stops"
  "RSQ_WEB_ADDRESS|https://user@example.net|stops"
  "RSQ_WEB_ADDRESS|https://-example.net|stops"
  "RSQ_WEB_ADDRESS|https://example.net/a\"b|stops"
  "RSQ_WEB_ADDRESS|https://example.net/<b>|stops"
  "RSQ_WEB_ADDRESS|https://example.net/?a=1&b=2|stops"
  "RSQ_WEB_ADDRESS|https://example.net/\nx|stops"
  "RSQ_WEB_ADDRESS|https://example.net/$INSTDIR|stops"
  "RSQ_WEB_ADDRESS|https://example.net/calc|goes on"
  "RSQ_WEB_ADDRESS|http://x|goes on"
  "RSQ_WEB_ADDRESS|https://calc.example.net:8080/r-square/?from=menu#about|goes on"
  "RSQ_CONTACT_ADDRESS||stops"
  "RSQ_CONTACT_ADDRESS|info|stops"
  "RSQ_CONTACT_ADDRESS|info@|stops"
  "RSQ_CONTACT_ADDRESS|@example.net|stops"
  "RSQ_CONTACT_ADDRESS|info@example|stops"
  "RSQ_CONTACT_ADDRESS|mailto:info@example.net|stops"
  "RSQ_CONTACT_ADDRESS|https://example.net|stops"
  "RSQ_CONTACT_ADDRESS|R-square <info@example.net>|stops"
  "RSQ_CONTACT_ADDRESS|info@example.net\n|stops"
  "RSQ_CONTACT_ADDRESS|info&more@example.net|stops"
  "RSQ_CONTACT_ADDRESS|info@example.net|goes on"
  "RSQ_CONTACT_ADDRESS|first.last+calc@mail.example-host.net|goes on")

set(wrong)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 variable)
  list(GET fields 1 value)
  list(GET fields 2 expected)
  execute_process(COMMAND ${CMAKE_COMMAND} "-D${variable}=${value}" -P ${MODULE}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status EQUAL 0)
    set(outcome "goes on")
  elseif(output MATCHES "CMake Error" AND output MATCHES "${variable} is")
    set(outcome "stops")
  else()
    set(outcome "stops without naming ${variable}")
  endif()
  if(NOT outcome STREQUAL expected)
    list(APPEND wrong "${variable}=\"${value}\" ${outcome}, not ${expected}:\n${output}")
  endif()
endforeach()

# The values the project comes with.
execute_process(COMMAND ${CMAKE_COMMAND} -P ${MODULE} RESULT_VARIABLE status ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  list(APPEND wrong "the default addresses stop the configure:\n${output}")
endif()

if(wrong)
  string(REPLACE ";" "\n" wrong "${wrong}")
  message(FATAL_ERROR "${wrong}")
endif()
list(LENGTH cases count)
message(STATUS "${count} cases as expected")
