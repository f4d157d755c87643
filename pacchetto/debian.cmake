# The Debian package, built with "cpack -G DEB" in the build directory.
#
# It is laid out as Debian lays out a game: the program in /usr/games, the
# manual page compressed, the copyright and the changelog in
# /usr/share/doc/maronda. These go in the component "pacchetto", which only
# cpack installs; a plain "cmake --install" keeps to bin/ and share/man/man6.

find_program(MARONDA_GZIP gzip)
if(NOT MARONDA_GZIP)
  message(STATUS "gzip not found: no Debian package")
  return()
endif()

set(CPACK_PACKAGE_NAME maronda)
set(CPACK_PACKAGE_CONTACT "the Maronda developers <maronda@example.org>"
  CACHE STRING "Maintainer of the Debian package: name <address>")

# CHANGELOG.md in the form of a Debian changelog.
set(pacchetto_dir ${PROJECT_BINARY_DIR}/pacchetto)
add_custom_command(
  OUTPUT ${pacchetto_dir}/changelog
  COMMAND ${CMAKE_COMMAND} -DCAMBIAMENTI=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -DPACCHETTO=${CPACK_PACKAGE_NAME} -DMANUTENTORE=${CPACK_PACKAGE_CONTACT}
          -DUSCITA=${pacchetto_dir}/changelog -P ${CMAKE_CURRENT_LIST_DIR}/changelog.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${CMAKE_CURRENT_LIST_DIR}/changelog.cmake
  VERBATIM)
add_custom_command(
  OUTPUT ${pacchetto_dir}/maronda.6
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/doc/maronda.6 ${pacchetto_dir}/maronda.6
  DEPENDS ${PROJECT_SOURCE_DIR}/doc/maronda.6
  VERBATIM)

# Compressed as Debian wants them: best compression, no name or time stamp in
# the header, so that two builds give the same bytes.
foreach(nome maronda.6 changelog)
  add_custom_command(
    OUTPUT ${pacchetto_dir}/${nome}.gz
    COMMAND ${MARONDA_GZIP} -9nkf ${pacchetto_dir}/${nome}
    DEPENDS ${pacchetto_dir}/${nome}
    VERBATIM)
endforeach()
add_custom_target(maronda_pacchetto ALL
  DEPENDS ${pacchetto_dir}/maronda.6.gz ${pacchetto_dir}/changelog.gz)

install(TARGETS maronda RUNTIME DESTINATION games
  COMPONENT pacchetto EXCLUDE_FROM_ALL)
install(FILES ${pacchetto_dir}/maronda.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
  COMPONENT pacchetto EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/pacchetto/copyright ${pacchetto_dir}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/maronda
  COMPONENT pacchetto EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "Two to six people share one keyboard and one terminal. Each player types a
name and gets a coloured pawn; in turn they roll two dice and move along a
track of 90 squares drawn in ANSI colours. Bonus squares repeat the advance,
the bridge and the house stop a pawn, the well and the prison hold it until
another pawn arrives, the maze and the skeleton send it back. Only an exact
roll reaches the finish. The game talks in Italian, and in English for a
player whose language is English.")
# Only the package's own layout, stripped, under /usr.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};pacchetto;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
