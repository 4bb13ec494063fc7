# Checks that the manual page renders without a single warning.
#   cmake -DPAGE=docs/dirweave.1 -P docs/check_manual_page.cmake
if(NOT PAGE)
  message(FATAL_ERROR "PAGE is not set")
endif()

find_program(GROFF groff)
if(NOT GROFF)
  message(FATAL_ERROR "groff is needed to check the manual page")
endif()
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE}
                RESULT_VARIABLE status ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff finds fault with ${PAGE} (status ${status}):\n${warnings}")
endif()

find_program(MAN man)
if(MAN)
  set(ENV{MANWIDTH} 80)
  set(ENV{MANPAGER} cat)
  set(ENV{PAGER} cat)
  execute_process(COMMAND ${MAN} --warnings -l ${PAGE}
                  RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man finds fault with ${PAGE} (status ${status}):\n${warnings}")
  endif()
  foreach(section NAME SYNOPSIS DESCRIPTION "EDITING KEYS" "LISTING FORMAT" ERRORS "EXIT STATUS")
    string(FIND "${text}" "\n${section}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the rendered manual page has no section ${section}")
    endif()
  endforeach()
endif()
