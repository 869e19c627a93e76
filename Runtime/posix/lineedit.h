// Answers typed at a terminal, through libedit. Used only where standard input and
// standard output are both terminals; console.cc hands over the text of the current
// output line (the question and its default), which the editor shows as the prompt so
// that it can redraw the line. Left/Right, Home/End, Backspace/Delete edit the line,
// Up/Down recall the non-empty answers of this run; Ctrl+D on an empty line ends the
// input. The editor reads no configuration file.
//
// LineEditShows: whether the editor can show prompt as its bytes would show (printable
// characters of the locale's character set only); where it cannot, the caller shows the
// prompt itself and reads the line from the terminal as it is.
// LineEditRead: shows prompt, reads one line and copies it, with an LF at its end, into
// block; a line longer than capacity comes in the next calls, which show nothing. Returns
// the number of bytes, 0 at the end of the input, -1 with errno after a failed read.
// LineEditEnd, at the end of the run: after input that ended at a prompt, writes one line
// end to the console, so that what follows the run starts on a line of its own.
#pragma once

#include <cstddef>
#include <string_view>

bool LineEditShows(std::string_view prompt);
long LineEditRead(std::string_view prompt, char *block, std::size_t capacity);
void LineEditEnd();
