# The belt's last digit depends on the x87 80-bit long double, which only x86 has.
if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
  message(FATAL_ERROR "The belt computation needs the x87 80-bit long double of x86")
endif()
