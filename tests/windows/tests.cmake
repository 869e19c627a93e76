# The tests of the Windows build, run under Wine (CMAKE_CROSSCOMPILING_EMULATOR, set by the
# toolchain file).

# Tests of the program on a POSIX terminal, with signals, fork and the POSIX descriptors;
# the number entry's tests end the run in a forked child. The Windows side of what
# applies here is in tests/windows.
set(POSIX_ONLY_TESTS
  ${CMAKE_CURRENT_SOURCE_DIR}/batch_failure_test.cc
  ${CMAKE_CURRENT_SOURCE_DIR}/failure_test.cc
  ${CMAKE_CURRENT_SOURCE_DIR}/fault_test.cc
  ${CMAKE_CURRENT_SOURCE_DIR}/moduldos_test.cc
  ${CMAKE_CURRENT_SOURCE_DIR}/Runtime/console_test.cc
  ${CMAKE_CURRENT_SOURCE_DIR}/Runtime/parallel_test.cc
  ${CMAKE_CURRENT_SOURCE_DIR}/Runtime/report_test.cc
  ${CMAKE_CURRENT_SOURCE_DIR}/signals_test.cc
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal_test.cc)
file(GLOB WINDOWS_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/windows/*.cc)

# One Wine prefix of the build's own, made by the build: its first start takes seconds
# and must not happen in tests running side by side.
set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
add_custom_command(OUTPUT ${WINE_PREFIX}/system.reg
  COMMAND ${CMAKE_COMMAND} "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_prefix.cmake
  VERBATIM
  COMMENT "Making the Wine prefix ${WINE_PREFIX}")
add_custom_target(wine_prefix ALL DEPENDS ${WINE_PREFIX}/system.reg)

# The program on Wine's console: a pseudo-terminal, driven from the build machine.
find_program(PYTHON3 python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
add_test(NAME Console.OnAPseudoTerminal
  COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/windows/console_test.py
          $<TARGET_FILE:earthradius> $<TARGET_FILE:earthradius_tests> ${CMAKE_CROSSCOMPILING_EMULATOR})

# Only DLLs of Windows itself: libstdc++, libgcc and winpthread are linked in.
add_test(NAME Executable.ImportsOnlyWindowsDlls
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DEXE=$<TARGET_FILE:earthradius>
          -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/imports.cmake)
