# The program's name and its addresses, for everything that shows or ships them: the windows, the
# graph, the AppStream metainfo, the manual page, the Debian package and the Windows installer.
# A distributor gives the real addresses with -DRSQ_WEB_ADDRESS=… -DRSQ_CONTACT_ADDRESS=….
#
# Included by the project, it sets RSQ_PROGRAM_NAME, RSQ_AUTHORS and RSQ_MAINTAINER and stops the
# configure on an address that is not one. Run alone, it only checks the two:
#   cmake -DRSQ_WEB_ADDRESS=https://example.net -DRSQ_CONTACT_ADDRESS=info@example.net \
#     -P cmake/ProgramFacts.cmake

set(RSQ_PROGRAM_NAME "R-square calculator")
set(RSQ_AUTHORS "The ${RSQ_PROGRAM_NAME} authors")

set(RSQ_WEB_ADDRESS "https://rsquare-calculator.example.org" CACHE STRING
    "The program's web page: an http or https URL")
set(RSQ_CONTACT_ADDRESS "info@rsquare-calculator.example.org" CACHE STRING
    "The mail address users write to about the program (name@domain, no mailto:)")

# The characters an address may hold besides letters and digits: none that would end or change a
# C++ string, an XML text, an NSIS string ($ starts a variable there), a Debian control field or a
# roff line.
set(rsq_address_punctuation "._~:/?#@=%+,-")
set(rsq_host "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*")

# Stops the configure, naming the variable, when its value is empty or holds another character.
function(rsq_check_address_characters variable)
  set(value "${${variable}}")
  if(value STREQUAL "")
    message(FATAL_ERROR "${variable} is empty")
  endif()
  if(NOT value MATCHES "^[A-Za-z0-9${rsq_address_punctuation}]+$")
    message(FATAL_ERROR "${variable} is \"${value}\": an address holds only letters, digits "
                        "and ${rsq_address_punctuation}")
  endif()
endfunction()

# Stops the configure, naming the variable, when its value is not an http(s) URL with a host.
function(rsq_check_web_address variable)
  rsq_check_address_characters(${variable})
  if(NOT ${variable} MATCHES "^https?://${rsq_host}(:[0-9]+)?([/?#].*)?$")
    message(FATAL_ERROR "${variable} is \"${${variable}}\", not an http or https URL with a "
                        "host, such as https://example.org/calculator")
  endif()
endfunction()

# Stops the configure, naming the variable, when its value is not a mail address (name@domain):
# the closing window shows it and the Debian package gives it as its maintainer's.
function(rsq_check_contact_address variable)
  rsq_check_address_characters(${variable})
  if(NOT ${variable} MATCHES "^[A-Za-z0-9._%+-]+@${rsq_host}\\.[A-Za-z]+$")
    message(FATAL_ERROR "${variable} is \"${${variable}}\", not a mail address such as "
                        "info@example.org (without mailto:)")
  endif()
endfunction()

rsq_check_web_address(RSQ_WEB_ADDRESS)
rsq_check_contact_address(RSQ_CONTACT_ADDRESS)

set(RSQ_MAINTAINER "${RSQ_AUTHORS} <${RSQ_CONTACT_ADDRESS}>")
