// CheckSvg's verdicts, which every picture the fuzz targets draw rests on: each document
// of the table is checked in a child process of its own, and must pass or end in the
// abort that a fuzz target reports. A plain program (the fuzz build has no GoogleTest);
// its status is the number of wrong verdicts.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "fuzz/harness.h"

namespace {

struct Document {
  const char *what;
  std::string text;
  bool good;
};

const std::string kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\"";

const Document kDocuments[] = {
    {"a picture", "<?xml version=\"1.0\"?>\n" + kSvg + " width=\"1\"><text>RE</text></svg>", true},
    {"a comment and an entity", kSvg + "><!-- x --><text>a &amp; b</text></svg>", true},
    {"a letter beyond ASCII", kSvg + "><text>\xC2\xB0</text></svg>", true},
    {"no namespace", "<svg><text>RE</text></svg>", false},
    {"another root", "<html xmlns=\"http://www.w3.org/2000/svg\"/>", false},
    {"not closed", kSvg + "><text>RE</text>", false},
    {"an undeclared entity", kSvg + "><text>&deg;</text></svg>", false},
    {"U+FFFF", kSvg + "><text>\xEF\xBF\xBF</text></svg>", false},
    {"bytes that are no UTF-8", kSvg + "><text>\xC3\x28</text></svg>", false},
    {"a control character", kSvg + "><text>\x01</text></svg>", false},
    {"two roots", kSvg + "/>" + kSvg + "/>", false},
    {"< in an attribute", kSvg + " id=\"a<b\"/>", false},
    {"nothing", "", false},
};

// Whether CheckSvg returned, in a child whose report goes nowhere.
bool Passes(const Document &document) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stderr))
      _exit(2);
    CheckSvg(document.what, document.text);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
    return true;
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGABRT)
    std::printf("%s: ended neither well nor by the abort (status %d)\n", document.what, status);
  return false;
}

}  // namespace

int main() {
  int wrong = 0;
  for (const Document &document : kDocuments)
    if (Passes(document) != document.good) {
      std::printf("%s: %s, though it should %s\n", document.what,
                  document.good ? "refused" : "passed", document.good ? "pass" : "be refused");
      ++wrong;
    }
  return wrong;
}
