# The Windows release: a zip of dirweave.exe, the read-me for Windows users and the manual page
# as plain text, both text files with CR LF lines.
#
#   (cd build/windows && cpack)   builds dirweave-<version>-win64.zip
#
# The program's own install rule is in win/CMakeLists.txt.

set(doc_dir ${PROJECT_BINARY_DIR}/doc)
set(crlf_lines ${PROJECT_SOURCE_DIR}/cmake/crlf_lines.cmake)

# The read-me, kept with LF lines in docs/windows-readme.txt.
set(readme_text ${doc_dir}/README.txt)
add_custom_command(
  OUTPUT ${readme_text}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${doc_dir}
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/docs/windows-readme.txt -DOUT=${readme_text}
          -P ${crlf_lines}
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/windows-readme.txt ${crlf_lines}
  COMMENT "Writing the read-me for Windows"
  VERBATIM)
add_custom_target(dirweave_readme_text ALL DEPENDS ${readme_text})
install(FILES ${readme_text} DESTINATION .)

# The manual page as plain UTF-8 text (no bold, underline or overstrike), made with groff on
# the build machine.
find_program(DIRWEAVE_GROFF groff)
if(DIRWEAVE_GROFF)
  set(manual_lf ${doc_dir}/dirweave-lf.txt)
  set(manual_text ${doc_dir}/dirweave.txt)
  add_custom_command(
    OUTPUT ${manual_text}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${doc_dir}
    COMMAND ${DIRWEAVE_GROFF} -man -Tutf8 -P-cbou ${PROJECT_SOURCE_DIR}/docs/dirweave.1 > ${manual_lf}
    COMMAND ${CMAKE_COMMAND} -DIN=${manual_lf} -DOUT=${manual_text} -P ${crlf_lines}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/dirweave.1 ${crlf_lines}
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
