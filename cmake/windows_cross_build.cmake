# The Windows program, cross-built with MinGW-w64 into build/windows/ beside the POSIX one, and
# its tests run under wine: the unit tests of the Windows build (one test per test program) and
# the end-to-end runs of tests/windows/. Needs the packages of the "windows"
# group of tests/needs.list; without them the cross build is off and, where the tests are on,
# one test says what is missing.

option(DIRWEAVE_WINDOWS "Cross-build and test the Windows program where MinGW-w64 is installed"
       ON)
if(NOT DIRWEAVE_WINDOWS OR DIRWEAVE_SANITIZE)
  return()
endif()

find_program(DIRWEAVE_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(DIRWEAVE_WINE_PROGRAM wine)
find_program(DIRWEAVE_WINESERVER wineserver)
# Debian's googletest package puts the sources here.
find_path(DIRWEAVE_GOOGLETEST_SOURCES googletest/CMakeLists.txt PATHS /usr/src/googletest
          NO_DEFAULT_PATH)

set(DIRWEAVE_WINDOWS_DIR ${PROJECT_BINARY_DIR}/windows)
set(windows_tests OFF)
if(DIRWEAVE_TESTS AND DIRWEAVE_WINE_PROGRAM AND DIRWEAVE_WINESERVER AND DIRWEAVE_GOOGLETEST_SOURCES)
  set(windows_tests ON)
endif()

if(NOT DIRWEAVE_MINGW_CXX)
  message(STATUS "MinGW-w64 (g++-mingw-w64-x86-64-posix) not found: the Windows build is off")
elseif(DIRWEAVE_TESTS AND NOT windows_tests)
  message(STATUS "wine or the GoogleTest sources not found: the Windows tests are off")
endif()

if(DIRWEAVE_TESTS AND NOT (DIRWEAVE_MINGW_CXX AND windows_tests))
  add_test(NAME windows_cross_build_and_wine
           COMMAND sh -c "echo 'the Windows tests need MinGW-w64, wine and the GoogleTest sources: run tests/install-needs.sh windows as root'; exit 77")
  set_tests_properties(windows_cross_build_and_wine PROPERTIES SKIP_RETURN_CODE 77)
endif()
if(NOT DIRWEAVE_MINGW_CXX)
  return()
endif()

include(ExternalProject)
set(windows_args
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DDIRWEAVE_WERROR=${DIRWEAVE_WERROR}
    -DDIRWEAVE_PORTABLE_SCAN=${DIRWEAVE_PORTABLE_SCAN}
    -DDIRWEAVE_TESTS=${windows_tests}
    -DDIRWEAVE_GTEST_SOURCE=${DIRWEAVE_GOOGLETEST_SOURCES})
# The texts fixed at build time are the same in both programs, so their pages are the same.
foreach(setting IN ITEMS HOME_PAGE_ADDRESS CONTACT_ADDRESS CONTACT_NAME SITE_ADDRESS SITE_TEXT
                         SCREEN_CONTACT_TEXT)
  list(APPEND windows_args "-DDIRWEAVE_${setting}=${DIRWEAVE_${setting}}")
endforeach()
ExternalProject_Add(dirweave_windows
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${DIRWEAVE_WINDOWS_DIR}
  PREFIX ${PROJECT_BINARY_DIR}/windows-project
  CMAKE_ARGS ${windows_args}
  BUILD_ALWAYS TRUE
  INSTALL_COMMAND "")

# The release zip: cmake --build build --target windows_zip gives
# build/windows/dirweave-<version>-win64.zip.
add_custom_target(windows_zip
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${DIRWEAVE_WINDOWS_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${DIRWEAVE_WINDOWS_DIR}
  DEPENDS dirweave_windows
  COMMENT "Packing the Windows program"
  VERBATIM)

if(windows_tests)
  # The test zip: cmake --build build --target windows_test_zip gives
  # build/windows/dirweave-<version>-win64-tests.zip, whose run-tests.cmd a person runs on
  # Windows (cmake/windows_test_zip.cmake).
  add_custom_target(windows_test_zip
    COMMAND ${CMAKE_COMMAND} --build ${DIRWEAVE_WINDOWS_DIR} --target windows_test_zip
    DEPENDS dirweave_windows
    VERBATIM)
  add_subdirectory(tests/windows)
  # The form in the console, typed in tmux.
  add_subdirectory(tests/wine)
endif()

