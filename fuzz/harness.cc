/*
 * Turns fuzz bytes into options and dialogue runs, and checks the pictures these leave. Arguments
 * and FirstLine cut the input up, CommandLine and ParseArguments make Options of the words, and
 * RunDialogOnce runs the dialogue on input given apart. Parsing and running each start the memory
 * console anew, so what a parse wrote must be read before a run begins. CheckSvg needs only a name
 * and the picture's text.
 */
#include "fuzz/harness.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "Arith/extended.h"
#include "KernDos/kerndos.h"
#include "fuzz/memory_console.h"
#include "main/dialog.h"

std::vector<std::string> Arguments(std::string_view text, char separator) {
  std::vector<std::string> arguments;
  // A separator at the very end adds no empty argument, since the loop stops on the emptied text:
  // with a blank as separator, "a  b " gives "a", "" and "b".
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
  // The pointers reach into texts, so they are taken once it is complete; another insertion could
  // move the strings and leave argv dangling.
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
  // Without an LF end is npos, and end + 1 would wrap to 0 and leave the whole line in input as
  // well.
  input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  return line;
}

bool CommandLine(std::string_view &input, std::vector<std::string> first, Options &options) {
  for (std::string &argument : Arguments(FirstLine(input), ' '))
    first.push_back(std::move(argument));
  return ParseArguments(first, options) == -1;
}

unsigned WorkersOf(const Options &options) {
  return std::min(options.Jobs ? options.Jobs : 1u, kMostWorkers);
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
  // Reached by a plain return and by RunEnded alike, so the traps are masked again before the
  // outcome is gathered.
  ExtendedMaskFaults();
  MemoryWritten written = MemoryConsoleTake();
  return {status,
          std::move(written.Output),
          std::move(written.Errors),
          std::move(written.Files),
          InputEnded(),
          dialog.Answer};
}

namespace {

void Quiet(void *, const char *, ...) {}

// The parse looks at the root alone: the elements, their text and the rest build nothing,
// while libxml2 checks every byte as it would for a tree.
struct Root {
  bool Seen = false, Svg = false;
};

void FirstElement(void *context, const xmlChar *name, const xmlChar *, const xmlChar *uri, int,
                  const xmlChar **, int, int, const xmlChar **) {
  Root &root = *static_cast<Root *>(static_cast<xmlParserCtxtPtr>(context)->_private);
  if (root.Seen)
    return;
  root.Seen = true;
  // libxml2 passes the local name without its prefix, so svg:svg counts too when bound to this
  // namespace; uri is null for an element in none.
  root.Svg = std::strcmp(reinterpret_cast<const char *>(name), "svg") == 0 && uri &&
             std::strcmp(reinterpret_cast<const char *>(uri), "http://www.w3.org/2000/svg") == 0;
}

void NoEnd(void *, const xmlChar *, const xmlChar *, const xmlChar *) {}
void NoText(void *, const xmlChar *, int) {}
void NoComment(void *, const xmlChar *) {}
void NoInstruction(void *, const xmlChar *, const xmlChar *) {}

}  // namespace

void CheckSvg(const std::string &name, const std::string &svg) {
  static const bool quiet = (xmlSetGenericErrorFunc(nullptr, Quiet), true);
  (void)quiet;
  xmlParserCtxtPtr parser = xmlCreateMemoryParserCtxt(svg.data(), static_cast<int>(svg.size()));
  if (!parser)
    std::abort();
  xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  Root root;
  parser->_private = &root;
  xmlSAXHandler &sax = *parser->sax;
  sax.startElementNs = FirstElement;
  sax.endElementNs = NoEnd;
  sax.characters = sax.ignorableWhitespace = sax.cdataBlock = NoText;
  sax.comment = NoComment;
  sax.processingInstruction = NoInstruction;
  xmlParseDocument(parser);
  const bool wellFormed = parser->wellFormed != 0 && root.Svg;
  // The error belongs to the parser, so its line and message are copied before the parser is
  // freed.
  const xmlError *error = xmlCtxtGetLastError(parser);
  const int line = error ? error->line : 0;
  const std::string reason = error && error->message ? error->message : "no svg root\n";
  // xmlFreeParserCtxt leaves the document alone, so it is freed first, while parser still holds
  // the pointer.
  xmlFreeDoc(parser->myDoc);
  xmlFreeParserCtxt(parser);
  if (!wellFormed) {
    std::fprintf(stderr, "%s: %zu bytes, not well-formed XML with an svg root: line %d: %s\n",
                 name.c_str(), svg.size(), line, reason.c_str());
    std::fwrite(svg.data(), 1, svg.size(), stderr);
    std::fputc('\n', stderr);
    std::abort();
  }
}
