# The guide as a text file for Windows: CR LF line ends and a UTF-8 byte order mark, as
# the manual's text, so that Notepad shows it whatever the system's code page. Arguments:
# GUIDE, TEXT.
file(READ ${GUIDE} text)
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE ${TEXT} "${bom}${text}")
