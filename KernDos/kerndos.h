// KernDos: the console text layer. Texts are byte strings, one byte a character; the
// program's own literals are code page 1252, what the user types arrives as it is and is
// never converted. Writes go to the console buffer; a line end is CR LF and ends a group
// of writes (flush). IoCheck follows every group of console operations.
#pragma once

#include <string>
#include <string_view>

#include "Arith/extended.h"

// Module start: the line input at a fresh start, nothing read and not ended. Writes nothing.
void KernDosStart();

// The seven German letters of code page 1252 in the OEM code page 437/850; every other
// byte as it is.
unsigned char DosChar(unsigned char c);

// Writes prompt (through WriteDosText) and, when defaultText is not empty, " (" defaultText
// ") "; reads one line; a non-empty line replaces defaultText exactly as typed.
void AskText(std::string_view prompt, std::string &defaultText);
// Asks with current as a one-character default; current becomes the last character of
// the answer (kept when the answer is empty).
void AskChar(std::string_view prompt, char &current);

void WriteText(std::string_view text);  // bytes as they are
// The program's own text as the console shows letters: the OEM bytes of DosChar when
// output is not a terminal (or a terminal of another character set), UTF-8 on a UTF-8
// terminal, the 1252 bytes on an ISO 8859-1/-15 or 1252 terminal, the letters themselves
// on a Windows console of a code page other than 437 and 850.
void WriteDosText(std::string_view text);
void WriteChar(char c);
void WriteLineEnd();  // CR LF, then flush
void Flush();         // end of a group of writes
// FixedRealText and DefaultRealText (KernDos/realform.h), written.
void WriteRealFixed(Extended value, int width, int decimals);
void WriteRealDefault(Extended value);
void WriteLine(std::string_view text);  // text, line end, I/O check: one group

// One line, its line end consumed: it ends at LF or CR LF, a lone CR is dropped, and a
// byte 26 or the end of the data ends the input for good (InputEnded); after that every
// read is empty.
std::string ReadLine();
bool InputEnded();  // a byte 26 or the end of the data has been met

// After a failed read or write, ends the run with the error report (exit status 1).
void IoCheck();
