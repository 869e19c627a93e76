// The terminal database's six functions that libedit calls, taken from libtinfo when the
// first of them is called: a run through pipes and files, which never edits a line,
// never loads the library (the loader's work for it is a tenth of a start). Where
// libtinfo.so.6 cannot be loaded, tgetent finds no database and libedit edits as on a
// terminal it does not know.
#include <dlfcn.h>
#include <termcap.h>

namespace {

struct Terminfo {
  decltype(&tgetent) GetEntry = nullptr;
  decltype(&tgetflag) GetFlag = nullptr;
  decltype(&tgetnum) GetNumber = nullptr;
  decltype(&tgetstr) GetString = nullptr;
  decltype(&tgoto) Goto = nullptr;
  decltype(&tputs) Put = nullptr;
};

template <class Function>
void Find(void *library, const char *name, Function &function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
}

// Loaded once, by the first caller: the line editor, on the main thread.
const Terminfo &Library() {
  static const Terminfo terminfo = [] {
    Terminfo t;
    void *library = dlopen("libtinfo.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!library)
      return t;
    Find(library, "tgetent", t.GetEntry);
    Find(library, "tgetflag", t.GetFlag);
    Find(library, "tgetnum", t.GetNumber);
    Find(library, "tgetstr", t.GetString);
    Find(library, "tgoto", t.Goto);
    Find(library, "tputs", t.Put);
    if (!t.GetFlag || !t.GetNumber || !t.GetString || !t.Goto || !t.Put)
      t.GetEntry = nullptr;
    return t;
  }();
  return terminfo;
}

}  // namespace

// Without the library there is no entry (-1: no database), and so nothing else is asked.
int tgetent(char *buffer, const char *name) {
  return Library().GetEntry ? Library().GetEntry(buffer, name) : -1;
}
int tgetflag(const char *id) { return Library().GetEntry ? Library().GetFlag(id) : 0; }
int tgetnum(const char *id) { return Library().GetEntry ? Library().GetNumber(id) : -1; }
char *tgetstr(const char *id, char **area) {
  return Library().GetEntry ? Library().GetString(id, area) : nullptr;
}
char *tgoto(const char *capability, int column, int row) {
  return Library().GetEntry ? Library().Goto(capability, column, row) : nullptr;
}
int tputs(const char *text, int lines, int (*put)(int)) {
  return Library().GetEntry ? Library().Put(text, lines, put) : -1;
}
