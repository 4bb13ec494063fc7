# The Windows test zip: cmake --build build-windows --target windows_test_zip packs
# dirweave-<version>-win64-tests.zip beside the program, with dirweave.exe, every test program
# of this build (stripped), the helpers and fixtures they find beside their own .exe, and
# run-tests.cmd (CR LF lines), which runs each test program and ends non-zero on a failure.
# Test programs list themselves in the global property DIRWEAVE_TEST_PROGRAMS (the
# dirweave_add_tests ones do so by themselves), helper programs in DIRWEAVE_TEST_HELPERS and
# fixtures (files of this build folder, by path) in DIRWEAVE_TEST_FIXTURES.
if(NOT DIRWEAVE_TESTS)
  return()
endif()

get_property(programs GLOBAL PROPERTY DIRWEAVE_TEST_PROGRAMS)
get_property(helpers GLOBAL PROPERTY DIRWEAVE_TEST_HELPERS)
get_property(fixtures GLOBAL PROPERTY DIRWEAVE_TEST_FIXTURES)
list(SORT programs)
set(stage ${PROJECT_BINARY_DIR}/test-zip)
set(test_zip ${PROJECT_BINARY_DIR}/dirweave-${PROJECT_VERSION}-win64-tests.zip)

string(REPLACE ";" " " DIRWEAVE_ZIPPED_TEST_PROGRAMS "${programs}")
configure_file(${PROJECT_SOURCE_DIR}/win/testing/run-tests.cmd.in ${stage}/run-tests.cmd @ONLY
               NEWLINE_STYLE CRLF)

set(stage_commands "")
set(packed run-tests.cmd)
foreach(target IN LISTS programs helpers ITEMS dirweave)
  list(APPEND stage_commands COMMAND ${CMAKE_STRIP} -o ${stage}/${target}.exe
       $<TARGET_FILE:${target}>)
  list(APPEND packed ${target}.exe)
endforeach()
foreach(fixture IN LISTS fixtures)
  get_filename_component(name ${fixture} NAME)
  list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -E copy ${fixture} ${stage}/${name})
  list(APPEND packed ${name})
endforeach()

add_custom_target(windows_test_zip
  ${stage_commands}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${test_zip}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${test_zip} --format=zip ${packed}
  WORKING_DIRECTORY ${stage}
  COMMENT "Packing the Windows test zip"
  VERBATIM)
add_dependencies(windows_test_zip ${programs} ${helpers} dirweave)
