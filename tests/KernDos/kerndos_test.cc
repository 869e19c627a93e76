// The console text layer: the letter conversion, questions with defaults, line reading.
// Questions run in a child process (tests/run.h) with its own standard input and output.
#include <gtest/gtest.h>

#include "KernDos/kerndos.h"
#include "support/run.h"

namespace {

// A text as WriteDosText shows it on an OEM console: each byte through DosChar.
std::string DosText(std::string text) {
  for (char &c : text)
    c = static_cast<char>(DosChar(static_cast<unsigned char>(c)));
  return text;
}

TEST(DosChar, SevenLettersConvertedEveryOtherByteKept) {
  const std::pair<unsigned, unsigned> letters[] = {{0xC4, 0x8E}, {0xD6, 0x99}, {0xDC, 0x9A},
                                                   {0xDF, 0xE1}, {0xE4, 0x84}, {0xF6, 0x94},
                                                   {0xFC, 0x81}};
  for (unsigned c = 0; c < 256; ++c) {
    unsigned expected = c;
    for (auto [ansi, oem] : letters)
      if (c == ansi)
        expected = oem;
    EXPECT_EQ(DosChar(static_cast<unsigned char>(c)), expected) << c;
  }
}

TEST(DosText, AuthorLineAndPlainText) {
  EXPECT_EQ(DosText("          K. Brandhorst, Universit\xE4t Lindwerder, Germany"),
            "          K. Brandhorst, Universit\x84t Lindwerder, Germany");
  EXPECT_EQ(DosText("\xC4\xD6\xDC\xDF\xE4\xF6\xFC"), "\x8E\x99\x9A\xE1\x84\x94\x81");
  // Converting twice does no harm: the OEM letters are left as they are.
  EXPECT_EQ(DosText("\x84\x8E\x81"), "\x84\x8E\x81");
  EXPECT_EQ(DosText("   azimuth in deg = "), "   azimuth in deg = ");
  EXPECT_EQ(DosText(std::string("a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(DosText(""), "");
}

struct AskTextCase {
  const char *defaultText;
  std::string input;
  const char *shown;       // what the question writes
  const char *afterwards;  // the default text once answered
};

TEST(AskText, DefaultShownAndReplacedByAnyNonEmptyAnswer) {
  const AskTextCase cases[] = {
      {" 7.2", "\n", "   azimuth in deg =  ( 7.2) ", " 7.2"},
      {" 7.2", "abc\n", "   azimuth in deg =  ( 7.2) ", "abc"},
      {" 7.2", "  5 \n", "   azimuth in deg =  ( 7.2) ", "  5 "},
      {" 7.2", "7,2\r\n", "   azimuth in deg =  ( 7.2) ", "7,2"},
      {"", "\n", "   azimuth in deg = ", ""},
      {"", "x\n", "   azimuth in deg = ", "x"},
      {"\xE4\x84", "\n", "   azimuth in deg =  (\xE4\x84) ", "\xE4\x84"},  // never converted
      {" 7.2", "", "   azimuth in deg =  ( 7.2) ", " 7.2"},                // end of input
  };
  for (const AskTextCase &c : cases) {
    testrun::Conversation run = testrun::Converse(c.input, [&] {
      std::string text = c.defaultText;
      AskText("   azimuth in deg = ", text);
      return text;
    });
    EXPECT_EQ(run.output, c.shown) << c.input;
    EXPECT_EQ(run.result, c.afterwards) << c.input;
    EXPECT_EQ(run.status, 0);
  }
}

// A console already started by this process on a terminal would show the letters in the
// terminal's character set; the OEM bytes are for output that is not a terminal.
#define SKIP_ON_TERMINAL() \
  if (ConsoleIsTerminal()) \
  GTEST_SKIP() << "the letters follow the terminal this test runs on"

TEST(AskText, PromptConvertedDefaultAsTyped) {
  SKIP_ON_TERMINAL();
  testrun::Conversation run = testrun::Converse("\n", [] {
    std::string text = "\xFC";
    AskText(
        "Gr\xF6\xDF"
        "e = ",
        text);
    return text;
  });
  EXPECT_EQ(run.output,
            "Gr\x94\xE1"
            "e =  (\xFC) ");
}

TEST(AskChar, LastCharacterOfTheAnswer) {
  const std::pair<std::string, char> cases[] = {
      {"n", 'n'},  {"N", 'N'}, {"no", 'o'}, {"yes", 's'}, {" n", 'n'},
      {"n ", ' '}, {"", 'y'},  {"yn", 'n'}, {"\r", 'y'},
  };
  for (const auto &[answer, expected] : cases) {
    testrun::Conversation run = testrun::Converse(answer + "\n", [] {
      char current = 'y';
      AskChar(" once more (y/n) ? ", current);
      return std::string(1, current);
    });
    EXPECT_EQ(run.output, " once more (y/n) ?  (y) ") << answer;
    EXPECT_EQ(run.result, std::string(1, expected)) << answer;
  }
}

TEST(AskChar, AnswerIsTheNextDefault) {
  testrun::Conversation run = testrun::Converse("no\n\nyes\n", [] {
    char current = 'y';
    std::string seen;
    for (int i = 0; i < 3; ++i) {
      AskChar(" once more (y/n) ? ", current);
      seen += current;
    }
    return seen;
  });
  EXPECT_EQ(run.output, " once more (y/n) ?  (y)  once more (y/n) ?  (o)  once more (y/n) ?  (o) ");
  EXPECT_EQ(run.result, "oos");
}

// Reads lines until the input has ended, each shown as [text], then "|" once ended.
std::string AllLines() {
  std::string seen;
  // Appended, not "[" + line: GCC 12 warns falsely there at -O3 (-Wrestrict, its bugs
  // 105329 and 105651).
  while (!InputEnded())
    seen.append("[").append(ReadLine()).append("]");
  seen.append("|[").append(ReadLine()).append("]");
  return seen;
}

TEST(ReadLine, LineEndsAndTheEndOfInput) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\nb\n", "[a][b][]|[]"},
      {"a\r\nb\r\n", "[a][b][]|[]"},
      {"a\rb\n", "[ab][]|[]"},    // a lone CR is dropped
      {"a\r\r\nb", "[a][b]|[]"},  // CR CR LF: one line end
      {"\r\n\n", "[][][]|[]"},
      {"ab", "[ab]|[]"},  // an unterminated last line
      {"a\nb\x1a"
       "c\nd\n",
       "[a][b]|[]"},  // byte 26 ends the input for good
      {"\x1a\n", "[]|[]"},
      {std::string("\0x\n", 3), std::string("[\0x][]|[]", 9)},
      {"", "[]|[]"},
  };
  for (const auto &[input, expected] : cases) {
    testrun::Conversation run = testrun::Converse(input, AllLines);
    EXPECT_EQ(run.result, expected) << input;
    EXPECT_EQ(run.output, "");
  }
}

TEST(ReadLine, LongLinesAcrossBlocks) {
  // Line ends that fall on and around the 64 KiB block boundaries of the input.
  std::string first(300, 'x'), second(65536 - 302, 'y'), third(200000, 'z');
  std::string input = first + "\n" + second + "\r\n" + third + "\r" + "\n" + "w\r";
  testrun::Conversation run = testrun::Converse(input, AllLines);
  EXPECT_TRUE(run.result == "[" + first + "][" + second + "][" + third + "][w]|[]");
}

TEST(WriteLine, LineEndIsCrLf) {
  SKIP_ON_TERMINAL();
  testrun::Conversation run = testrun::Converse("", [] {
    WriteLine(" Result");
    WriteText("a");
    WriteChar('\a');
    WriteLineEnd();
    WriteDosText("\xE4");
    return std::string();
  });
  EXPECT_EQ(run.output, " Result\r\na\a\r\n\x84");
}

}  // namespace
