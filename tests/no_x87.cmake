# Fails when the program's libraries hold an x87 instruction: in the software arithmetic
# every extended operation is Extended's, and a long double computed in its place (a
# long double literal in an expression of doubles alone) would be the x87's on x86-64
# and binary128's on aarch64. Run as cmake -DOBJDUMP=... -DARCHIVES=a;b -P no_x87.cmake.
set(x87 "^[ \t]*[0-9a-f]+:[ \t]+f(ld|st|add|sub|mul|div|sqrt|sin|cos|patan|prem|u?com|i?ld|ist|chs|abs|xch|n?stcw|ldcw|n?clex|wait|n?init|rndint|scale|xtract)[a-z0-9]*[ \t]")
set(found "")
foreach(archive ${ARCHIVES})
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${archive}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${archive}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(function "")
  foreach(line ${lines})
    if(line MATCHES "^[0-9a-f]+ <(.*)>:$")
      set(function ${CMAKE_MATCH_1})
    elseif(line MATCHES "${x87}")
      list(APPEND found "${archive}: ${function}: ${line}")
    endif()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "x87 instructions in the software arithmetic's build:\n${text}")
endif()
message(STATUS "no x87 instruction in ${ARCHIVES}")
