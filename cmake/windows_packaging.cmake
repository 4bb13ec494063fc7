# The Windows release: a zip of dirweave.exe, the README and the manual page as plain text.
#
#   (cd build/windows && cpack)   builds dirweave-<version>-win64.zip
#
# The program's own install rule is in win/CMakeLists.txt.

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)

# The manual page as plain UTF-8 text (no bold, underline or overstrike), made with groff on
# the build machine.
find_program(DIRWEAVE_GROFF groff)
if(DIRWEAVE_GROFF)
  set(manual_text ${PROJECT_BINARY_DIR}/doc/dirweave.txt)
  add_custom_command(
    OUTPUT ${manual_text}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
    COMMAND ${DIRWEAVE_GROFF} -man -Tutf8 -P-cbou ${PROJECT_SOURCE_DIR}/docs/dirweave.1 > ${manual_text}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/dirweave.1
    COMMENT "Writing the manual page as plain text"
    VERBATIM)
  add_custom_target(dirweave_manual_text ALL DEPENDS ${manual_text})
  install(FILES ${manual_text} DESTINATION .)
else()
  message(STATUS "groff not found: the Windows zip holds no manual page")
endif()

set(CPACK_PACKAGE_NAME dirweave)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "DIRWEAVE developers")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
