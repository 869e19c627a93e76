# Makes the Wine prefix: EMULATOR is the command line that runs a Windows program, with
# the prefix in its environment. Wine's messages on the way are dropped.
execute_process(COMMAND ${EMULATOR} wineboot --init
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "wineboot --init failed: ${result}")
endif()
