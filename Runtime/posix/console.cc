// Placeholder until the POSIX console streams are written.
#include "Runtime/console.h"

void ConsoleStart() {}
bool ConsoleIsTerminal() { return false; }
ConsoleLetters ConsoleLettersShown() { return ConsoleLetters::Oem; }
void ConsoleWrite(const char *, std::size_t) {}
void ConsoleFlush() {}
std::size_t ConsoleRead(char *, std::size_t) { return 0; }
int ConsoleError() { return 0; }
void ConsoleWriteOut() {}
void ConsoleWriteOutNow() {}
void ConsoleWriteDirect(const char *, std::size_t) {}
std::size_t Utf8FromAnsi(const char *, std::size_t, char *) { return 0; }
