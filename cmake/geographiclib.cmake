# GeographicLib's geodesics for the campaign (target GeographicLib): Debian's
# libgeographiclib-dev where it is installed for the target (Linux x86-64), else the
# geodesic sources of Debian's source package of the same version, built here with the
# program's flags (Windows, WebAssembly, aarch64, whose arm64 package does not install
# beside the amd64 one). The source is fetched once into EARTHRADIUS_GEOGRAPHICLIB_SOURCE.
find_library(GEOGRAPHICLIB_ARCHIVE NAMES libGeographicLib.a)
find_path(GEOGRAPHICLIB_INCLUDE GeographicLib/Geodesic.hpp)
if(GEOGRAPHICLIB_ARCHIVE AND GEOGRAPHICLIB_INCLUDE)
  add_library(GeographicLib STATIC IMPORTED)
  set_target_properties(GeographicLib PROPERTIES IMPORTED_LOCATION ${GEOGRAPHICLIB_ARCHIVE})
  target_include_directories(GeographicLib SYSTEM INTERFACE ${GEOGRAPHICLIB_INCLUDE})
  message(STATUS "GeographicLib: ${GEOGRAPHICLIB_ARCHIVE}")
  return()
endif()
set(EARTHRADIUS_GEOGRAPHICLIB_SOURCE ${PROJECT_SOURCE_DIR}/build/geographiclib CACHE PATH
    "Where Debian's source package of GeographicLib is unpacked (fetched when absent)")
set(source ${EARTHRADIUS_GEOGRAPHICLIB_SOURCE}/GeographicLib-2.1.2)
if(NOT EXISTS ${source}/src/Geodesic.cpp)
  execute_process(COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/fetch-geographiclib.sh
                          ${EARTHRADIUS_GEOGRAPHICLIB_SOURCE}
                  RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "GeographicLib: no libgeographiclib-dev for this target, and its "
                        "source package could not be fetched into ${source}")
  endif()
endif()
set(config ${CMAKE_BINARY_DIR}/geographiclib/GeographicLib)
file(MAKE_DIRECTORY ${config})
file(WRITE ${config}/Config.h.new
     "#define GEOGRAPHICLIB_VERSION_MAJOR 2\n#define GEOGRAPHICLIB_VERSION_MINOR 1\n"
     "#define GEOGRAPHICLIB_VERSION_PATCH 2\n#define GEOGRAPHICLIB_HAVE_LONG_DOUBLE 1\n"
     "#define GEOGRAPHICLIB_VERSION_STRING \"2.1.2\"\n")
configure_file(${config}/Config.h.new ${config}/Config.h COPYONLY)
add_library(GeographicLib STATIC ${source}/src/Geodesic.cpp ${source}/src/GeodesicLine.cpp
                                 ${source}/src/Math.cpp)
target_include_directories(GeographicLib SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/geographiclib
                                                       ${source}/include)
# Its own code, not the program's: its warnings are not the program's to stop on.
target_compile_options(GeographicLib PRIVATE -w)
message(STATUS "GeographicLib: built from ${source}")
