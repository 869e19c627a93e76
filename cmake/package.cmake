# The Debian package: `cpack -G DEB` in a build folder makes earthradius_VERSION_amd64.deb:
# the executable (stripped), with its dependencies found by dpkg-shlibdeps, and the files
# of the component "debian": the man page, the changelog and the guide compressed as
# Debian installs them (gzip -9n: no name, no time stamp) and the copyright file. The
# plain man page and guide of the install rules are left out.
if(WIN32 OR EMSCRIPTEN)
  return()
endif()

set(debian ${CMAKE_BINARY_DIR}/debian)
add_custom_command(
  OUTPUT ${debian}/earthradius.1.gz ${debian}/changelog.gz ${debian}/guide.md.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${debian}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/main/earthradius.1
          ${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_SOURCE_DIR}/doc/guide.md ${debian}
  COMMAND gzip -9nf ${debian}/earthradius.1 ${debian}/changelog ${debian}/guide.md
  DEPENDS main/earthradius.1 packaging/changelog doc/guide.md
  VERBATIM)
add_custom_target(debian_files ALL
                  DEPENDS ${debian}/earthradius.1.gz ${debian}/changelog.gz ${debian}/guide.md.gz)
install(FILES ${debian}/earthradius.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES packaging/copyright ${debian}/changelog.gz ${debian}/guide.md.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
# libedit and what it needs of libbsd and libmd are linked into the executable: their
# notices go with it.
foreach(library libedit2 libbsd0 libmd0)
  string(REGEX REPLACE "[0-9]+$" "" name ${library})
  install(FILES /usr/share/doc/${library}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
          RENAME copyright.${name} COMPONENT debian EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME earthradius)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "radius of the earth from two observed positions of the sun")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A line-by-line dialogue that derives a self-made measure of the earth's\n"
    "radius from the sun's azimuth and altitude measured at the same moment at\n"
    "two sites, the distance between the sites and the sun's declination on the\n"
    "day. It solves each site's spherical triangle in the x87 unit's 80-bit\n"
    "extended arithmetic.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The earthradius developers <earthradius@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The terminal database is loaded only at a terminal (Runtime/posix/terminfo.cc), so
# dpkg-shlibdeps, which reads the executable's NEEDED libraries, does not see it: the
# line editor needs ncurses' ABI 6.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libtinfo6 (>= 6)")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)
include(CPack)
