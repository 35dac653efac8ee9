# Installation and the Debian package.
#
#   cmake --install build --prefix PREFIX      PREFIX/bin/purlin, PREFIX/lib/purlin/purlin-print.so,
#                                              PREFIX/share/man/man1/purlin.1, PREFIX/share/doc/purlin/,
#                                              PREFIX/share/bash-completion/completions/purlin
#   cmake --workflow --preset package          build-package/purlin_<version>_<arch>.deb
option(PURLIN_DEBIAN_PACKAGE "Lay out the installed files as a Debian package has them" OFF)

# The installed program is the one built to load its printing module from beside its own folder.
install(TARGETS purlin_installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS purlin_print LIBRARY DESTINATION ${PURLIN_MODULE_DIR})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES docs/printout.png docs/chart.png docs/building-summary.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES docs/examples/warehouse.toml DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
# Where bash-completion loads a command's completion from when it is first completed.
install(FILES ${PURLIN_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

if(NOT PURLIN_DEBIAN_PACKAGE)
  install(FILES ${CMAKE_BINARY_DIR}/man/purlin.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  return()
endif()

# A Debian package keeps its manual page and changelog compressed, and says whose it is.
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/purlin.1.gz
                   COMMAND ${GZIP} -9n -c ${CMAKE_BINARY_DIR}/man/purlin.1 > ${CMAKE_BINARY_DIR}/man/purlin.1.gz
                   DEPENDS ${CMAKE_BINARY_DIR}/man/purlin.1 VERBATIM)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
                   COMMAND ${GZIP} -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(purlin_package_documents ALL
                  DEPENDS ${CMAKE_BINARY_DIR}/man/purlin.1.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/man/purlin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME purlin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "purlin developers <purlin@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binaries themselves; the font is what every printout is set in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "largest roof loads of a steel purlin, span by span")
set(CPACK_PACKAGE_DESCRIPTION
    "purlin sizes roof purlins. It treats a purlin as a simply supported steel beam\n"
    "under a uniformly distributed load and prints the largest roof load (kg/m2)\n"
    "it may carry for every span from 1.00 m to at most 12.00 m: seven loads limited\n"
    "by deflection (span/180 to span/600) and two by the long-term and short-term\n"
    "bending stress, corrected for the roof slope.\n"
    "\n"
    "The program asks six questions in Japanese on the terminal and writes a\n"
    "paginated Shift-JIS report to the screen, speaking UTF-8 to a UTF-8 terminal,\n"
    "or to a printer through CUPS: exact bytes to a raw queue, a typeset PDF to\n"
    "any other.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
include(CPack)
