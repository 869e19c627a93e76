# What the Windows build's tests need beyond the test executables: Wine
# (CMAKE_CROSSCOMPILING_EMULATOR, set by the toolchain file) with a prefix of its own, the
# console test on a pseudo-terminal and the check of the executable's imports. The tests
# of the POSIX terminal, signals, fork and descriptors are in the folders' posix/.

# One Wine prefix of the build's own, made by the build: its first start takes seconds
# and must not happen in tests running side by side.
set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
add_custom_command(OUTPUT ${WINE_PREFIX}/system.reg
  COMMAND ${CMAKE_COMMAND} "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
          -P ${PROJECT_SOURCE_DIR}/cmake/wine-prefix.cmake
  VERBATIM
  COMMENT "Making the Wine prefix ${WINE_PREFIX}")
add_custom_target(wine_prefix ALL DEPENDS ${WINE_PREFIX}/system.reg)

# The program on Wine's console: a pseudo-terminal, driven from the build machine.
find_program(PYTHON3 python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
add_test(NAME Console.OnAPseudoTerminal
  COMMAND ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/console_test.py
          $<TARGET_FILE:earthradius> $<TARGET_FILE:Runtime_tests> ${CMAKE_CROSSCOMPILING_EMULATOR})

# Only DLLs of Windows itself: libstdc++, libgcc and winpthread are linked in.
add_test(NAME Executable.ImportsOnlyWindowsDlls
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DEXE=$<TARGET_FILE:earthradius>
          -P ${PROJECT_SOURCE_DIR}/cmake/windows-imports.cmake)
