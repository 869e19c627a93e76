# Fails when the program's libraries hold an instruction of a kind they must not:
#   x87    in the software arithmetic on x86-64 every extended operation is Extended's; a
#          long double computed in its place (a long double literal in an expression of
#          doubles alone) would be the x87's there and binary128's on aarch64;
#   fused  on aarch64, a multiply-add that rounds once where the code rounds twice
#          (-ffp-contract=off keeps GCC from fusing).
# Run as cmake -DOBJDUMP=... -DKIND=x87|fused -DARCHIVES=a;b -P no_instruction.cmake.
if(KIND STREQUAL "x87")
  set(pattern "^[ \t]*[0-9a-f]+:[ \t]+f(ld|st|add|sub|mul|div|sqrt|sin|cos|patan|prem|u?com|i?ld|ist|chs|abs|xch|n?stcw|ldcw|n?clex|wait|n?init|rndint|scale|xtract)[a-z0-9]*[ \t]")
else()
  set(pattern "^[ \t]*[0-9a-f]+:[ \t]+(fmadd|fmsub|fnmadd|fnmsub|fmla|fmls)[ \t]")
endif()
set(found "")
foreach(archive ${ARCHIVES})
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${archive} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${archive}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(function "")
  foreach(line ${lines})
    if(line MATCHES "^[0-9a-f]+ <(.*)>:$")
      set(function ${CMAKE_MATCH_1})
    elseif(line MATCHES "${pattern}")
      list(APPEND found "${archive}: ${function}: ${line}")
    endif()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "${KIND} instructions in the program's libraries:\n${text}")
endif()
message(STATUS "no ${KIND} instruction in ${ARCHIVES}")
