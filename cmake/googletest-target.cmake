# What a cross build's tests need: GoogleTest for the target, built from the sources
# Debian's libgtest-dev installs in /usr/src/googletest (the build machine's compiled
# GoogleTest is not the target's), and an emulator to run them (the toolchain file's
# CMAKE_CROSSCOMPILING_EMULATOR: Wine for Windows, qemu-aarch64 for aarch64). Sets
# GTest_FOUND as find_package would: with EARTHRADIUS_TESTS=AUTO a missing piece leaves
# the tests out, with ON it stops.
set(GOOGLETEST_SOURCES /usr/src/googletest)
set(missing "")
if(NOT EXISTS ${GOOGLETEST_SOURCES}/CMakeLists.txt)
  set(missing "GoogleTest's sources in ${GOOGLETEST_SOURCES} (apt-get install libgtest-dev)")
elseif(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(missing "an emulator to run them (apt-get install wine64, or qemu-user for aarch64)")
endif()
if(missing STREQUAL "")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Wine's threads are not needed for the Windows tests; elsewhere GoogleTest uses them.
  if(WIN32)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  endif()
  add_subdirectory(${GOOGLETEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  set(GTest_FOUND TRUE)
elseif(EARTHRADIUS_TESTS STREQUAL "AUTO")
  set(GTest_FOUND FALSE)
  message(STATUS "The tests are not built: they need ${missing}")
else()
  message(FATAL_ERROR "The tests need ${missing}")
endif()
