# GoogleTest for the Windows build, from the sources Debian's libgtest-dev installs in
# /usr/src/googletest (the build machine's compiled GoogleTest is not the target's).
# Sets GTest_FOUND as find_package would.
set(GOOGLETEST_SOURCES /usr/src/googletest)
if(EXISTS ${GOOGLETEST_SOURCES}/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(${GOOGLETEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(GTest_FOUND TRUE)
elseif(EARTHRADIUS_TESTS STREQUAL "AUTO")
  set(GTest_FOUND FALSE)
  message(STATUS "GoogleTest's sources not found in ${GOOGLETEST_SOURCES}: the tests are not built")
else()
  message(FATAL_ERROR "The tests need GoogleTest's sources in ${GOOGLETEST_SOURCES} "
                      "(apt-get install libgtest-dev)")
endif()
