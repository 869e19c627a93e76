# The manual page as a text file for Windows: rendered by groff without overstriking or
# hyphenation, CR LF line ends, UTF-8 with a byte order mark so that Notepad shows the
# letters whatever the system's code page. Arguments: GROFF, PAGE, TEXT.
execute_process(COMMAND ${GROFF} -t -man -Tutf8 -rHY=0 -P-cbou ${PAGE}
                OUTPUT_VARIABLE text RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "groff failed on ${PAGE}: ${result}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE ${TEXT} "${bom}${text}")
