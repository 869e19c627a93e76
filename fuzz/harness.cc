#include "fuzz/harness.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Arith/extended.h"
#include "KernDos/kerndos.h"
#include "fuzz/memory_console.h"
#include "main/dialog.h"

std::vector<std::string> Arguments(std::string_view text, char separator) {
  std::vector<std::string> arguments;
  while (!text.empty() && arguments.size() < kMostArguments) {
    const std::size_t end = text.find(separator);
    arguments.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos)
      break;
    text.remove_prefix(end + 1);
  }
  return arguments;
}

int ParseArguments(const std::vector<std::string> &arguments, Options &options) {
  std::vector<std::string> texts{"earthradius"};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char *> argv;
  for (std::string &text : texts)
    argv.push_back(text.data());
  argv.push_back(nullptr);
  MemoryConsoleStart("", 0, false);
  KernDosStart();
  return ParseOptions(static_cast<int>(texts.size()), argv.data(), options);
}

std::string_view FirstLine(std::string_view &input) {
  const std::size_t end = input.find('\n');
  const std::string_view line = input.substr(0, end);
  input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  return line;
}

DialogOutcome RunDialogOnce(const Options &options, std::string_view input, bool pieces) {
  Options bounded = options;
  bounded.Uncertainty.Samples = std::min(bounded.Uncertainty.Samples, kMostSamples);
  MemoryConsoleStart(input.data(), input.size(), pieces);
  KernDosStart();
  DialogState dialog;
  ExtendedArmFaults();
  int status;
  try {
    status = RunDialog(bounded, dialog);
  } catch (const RunEnded &end) {
    status = end.status;
  }
  ExtendedMaskFaults();
  return {status,        MemoryConsoleOutput(), MemoryErrorOutput(),
          MemoryFiles(), InputEnded(),          dialog.Answer};
}

namespace {

void Quiet(void *, const char *, ...) {}

}  // namespace

void CheckSvg(const std::string &name, const std::string &svg) {
  static const bool quiet = (xmlSetGenericErrorFunc(nullptr, Quiet), true);
  (void)quiet;
  xmlResetLastError();
  xmlDocPtr document =
      xmlReadMemory(svg.data(), static_cast<int>(svg.size()), name.c_str(), nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  const xmlNode *root = document ? xmlDocGetRootElement(document) : nullptr;
  const bool svgRoot =
      root && std::strcmp(reinterpret_cast<const char *>(root->name), "svg") == 0 && root->ns &&
      std::strcmp(reinterpret_cast<const char *>(root->ns->href), "http://www.w3.org/2000/svg") ==
          0;
  xmlFreeDoc(document);
  if (!svgRoot) {
    const xmlError *error = xmlGetLastError();
    std::fprintf(stderr, "%s: %zu bytes, not well-formed XML with an svg root: line %d: %s\n",
                 name.c_str(), svg.size(), error ? error->line : 0,
                 error && error->message ? error->message : "no svg root\n");
    std::fwrite(svg.data(), 1, svg.size(), stderr);
    std::fputc('\n', stderr);
    std::abort();
  }
}
