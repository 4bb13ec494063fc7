# Installation of the manual page and the Debian package.
#
#   cmake --install build --prefix /usr/local   installs bin/dirweave and share/man/man1/dirweave.1
#   (cd build && cpack -G DEB)                   builds dirweave_<version>_<arch>.deb
#
# The executable's own install rule is in posix/CMakeLists.txt.

include(GNUInstallDirs)

set(DIRWEAVE_MANUAL_PAGE ${PROJECT_SOURCE_DIR}/docs/dirweave.1)

# Manual pages are installed compressed where gzip is at hand, as Debian packages carry them.
find_program(DIRWEAVE_GZIP gzip)
if(DIRWEAVE_GZIP)
  set(DIRWEAVE_MANUAL_PAGE_GZ ${PROJECT_BINARY_DIR}/doc/dirweave.1.gz)
  add_custom_command(
    OUTPUT ${DIRWEAVE_MANUAL_PAGE_GZ}
    COMMAND ${CMAKE_COMMAND} -E copy ${DIRWEAVE_MANUAL_PAGE} ${PROJECT_BINARY_DIR}/doc/dirweave.1
    # -n leaves out the name and time stamp, so the same page gives the same bytes.
    COMMAND ${DIRWEAVE_GZIP} -9 -n -f ${PROJECT_BINARY_DIR}/doc/dirweave.1
    DEPENDS ${DIRWEAVE_MANUAL_PAGE}
    COMMENT "Compressing the manual page"
    VERBATIM)
  add_custom_target(dirweave_manual_page ALL DEPENDS ${DIRWEAVE_MANUAL_PAGE_GZ})
  install(FILES ${DIRWEAVE_MANUAL_PAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  install(FILES ${DIRWEAVE_MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME dirweave)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "DIRWEAVE developers")
set(CPACK_PACKAGE_CONTACT "DIRWEAVE developers <dirweave@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert a PCBoard file listing into an HTML page")
# The long description, in lines short enough for the package's control file.
set(CPACK_PACKAGE_DESCRIPTION
    "DIRWEAVE is a console program for the operator of a PCBoard bulletin-board\n"
    "system. The operator answers eight questions on a full-screen form in an\n"
    "80 x 25 colour text screen, and the program then reads one PCBoard file\n"
    "listing and writes it as an HTML page with a four-column table of file\n"
    "names, sizes, dates and descriptions.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
find_program(DIRWEAVE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DIRWEAVE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()

include(CPack)

# Checks of what this file provides: the manual page renders cleanly, the install puts both
# files in place, the Debian package holds both, and the example runs as its README says.
if(DIRWEAVE_TESTS)
  set(DIRWEAVE_PACKAGING_SCRATCH ${PROJECT_BINARY_DIR}/packaging-tests)
  add_test(NAME manual_page_renders_cleanly
           COMMAND ${CMAKE_COMMAND} -DPAGE=${DIRWEAVE_MANUAL_PAGE}
                   -P ${PROJECT_SOURCE_DIR}/docs/check_manual_page.cmake)
  add_test(NAME install_puts_program_and_manual_page
           COMMAND sh -c [=[
             rm -rf "$1" && "$2" --install "$3" --prefix "$1" >/dev/null &&
             test -x "$1/bin/dirweave" &&
             { test -f "$1/share/man/man1/dirweave.1.gz" || test -f "$1/share/man/man1/dirweave.1"; }
           ]=] sh ${DIRWEAVE_PACKAGING_SCRATCH}/install ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR})
  find_program(DIRWEAVE_DPKG_DEB dpkg-deb)
  if(DIRWEAVE_DPKG_DEB)
    add_test(NAME debian_package_holds_program_and_manual_page
             COMMAND sh -c [=[
               rm -rf "$1" && mkdir -p "$1" &&
               "$2" -G DEB --config "$3/CPackConfig.cmake" -B "$1" >/dev/null &&
               contents=$("$4" -c "$1"/dirweave_*.deb) &&
               printf '%s\n' "$contents" | grep -Eq ' \./usr/bin/dirweave$' &&
               printf '%s\n' "$contents" | grep -Eq ' \./usr/share/man/man1/dirweave\.1(\.gz)?$'
             ]=] sh ${DIRWEAVE_PACKAGING_SCRATCH}/deb ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}
                 ${DIRWEAVE_DPKG_DEB})
    set_tests_properties(debian_package_holds_program_and_manual_page PROPERTIES
                         RESOURCE_LOCK dirweave_install_tree)
  endif()
  set_tests_properties(install_puts_program_and_manual_page PROPERTIES
                       RESOURCE_LOCK dirweave_install_tree)
  add_test(NAME example_runs_as_documented
           COMMAND ${CMAKE_COMMAND} -DDIRWEAVE=$<TARGET_FILE:dirweave>
                   -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -DWORK_DIR=${DIRWEAVE_PACKAGING_SCRATCH}/example
                   -P ${PROJECT_SOURCE_DIR}/examples/check_example_run.cmake)
endif()
