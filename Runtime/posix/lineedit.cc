// libedit in emacs mode, with a history of this run only. The editor is made at the first
// read and kept to the end of the run: ending it would set the terminal back and drop
// what was typed ahead.
#include "Runtime/posix/lineedit.h"

#include <histedit.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "Runtime/console.h"

namespace {

EditLine *editor;
History *answers;
std::string prompt;
std::string line;       // the line read last, with its LF
std::size_t lineTaken;  // how much of it has gone to the caller
bool ended;             // the input ended at a prompt

char *PromptText(EditLine *) { return prompt.data(); }

// Ctrl+D ends the input only on an empty line, and writes nothing, as the terminal's own
// end-of-file key does; within a line it deletes the character under the cursor.
unsigned char EndOrDelete(EditLine *e, int) {
  const LineInfo *text = el_line(e);
  if (text->buffer == text->lastchar)
    return CC_EOF;
  if (text->cursor == text->lastchar)
    return CC_ERROR;
  el_cursor(e, 1);
  el_deletestr(e, 1);
  return CC_REFRESH;
}

bool Start() {
  if (editor)
    return true;
  editor = el_init("earthradius", stdin, stdout, stderr);
  answers = history_init();
  if (!editor || !answers)
    return false;
  HistEvent event;
  history(answers, &event, H_SETSIZE, 1000);
  el_set(editor, EL_EDITOR, "emacs");
  el_set(editor, EL_HIST, history, answers);
  el_set(editor, EL_PROMPT, PromptText);
  // A stop, a resize or an interrupt while a line is edited gives the terminal back first.
  el_set(editor, EL_SIGNAL, 1);
  el_set(editor, EL_ADDFN, "end-or-delete", "end the input on an empty line", EndOrDelete);
  el_set(editor, EL_BIND, "^D", "end-or-delete", nullptr);
  // Home and End as the Linux console, screen, tmux and rxvt send them.
  static const char *const home[] = {"\\e[1~", "\\e[7~"};
  static const char *const end[] = {"\\e[4~", "\\e[8~"};
  for (const char *keys : home)
    el_set(editor, EL_BIND, keys, "ed-move-to-beg", nullptr);
  for (const char *keys : end)
    el_set(editor, EL_BIND, keys, "ed-move-to-end", nullptr);
  return true;
}

}  // namespace

bool LineEditShows(std::string_view text) {
  std::mbstate_t state{};
  while (!text.empty()) {
    wchar_t c;
    std::size_t n = std::mbrtowc(&c, text.data(), text.size(), &state);
    if (n == 0 || n > text.size() || !std::iswprint(static_cast<wint_t>(c)))
      return false;
    text.remove_prefix(n);
  }
  return true;
}

long LineEditRead(std::string_view shown, char *block, std::size_t capacity) {
  if (lineTaken == line.size()) {
    if (!Start()) {
      errno = ENOMEM;
      return -1;
    }
    prompt.assign(shown);
    int count;
    const char *text;
    do
      text = el_gets(editor, &count);
    while (!text && count < 0 && errno == EINTR);
    if (!text) {
      if (count < 0)
        return -1;
      ended = true;
      return 0;
    }
    line.assign(text, static_cast<std::size_t>(count));
    lineTaken = 0;
    if (line.empty() || line.back() != '\n')
      line += '\n';
    if (line.size() > 1) {
      HistEvent event;
      history(answers, &event, H_ENTER, line.substr(0, line.size() - 1).c_str());
    }
  }
  std::size_t n = line.size() - lineTaken;
  if (n > capacity)
    n = capacity;
  std::memcpy(block, line.data() + lineTaken, n);
  lineTaken += n;
  return static_cast<long>(n);
}

void LineEditEnd() {
  if (ended)
    ConsoleWrite("\r\n", 2);
}
