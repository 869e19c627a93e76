// The writer's text: numbers in the program's fixed form with no sign on a zero, the
// program's letters as UTF-8 with XML's five special characters escaped, a table's names
// as characters XML holds, and a document that opens and closes its elements in order.
#include "Plot/svg.h"

#include <gtest/gtest.h>

#include "support/armed.h"

namespace {

class Writer : public Armed {};

TEST_F(Writer, NumbersInTheFixedForm) {
  struct Case {
    Extended value;
    const char *text;
  };
  const Case cases[] = {{123.456, "123.46"}, {-1.5, "-1.50"},    {0.0, "0.00"},
                        {-0.0, "0.00"},      {-0.004, "0.00"},   {-0.006, "-0.01"},
                        {0.005, "0.01"},     {1188.0, "1188.00"}};
  for (const Case &c : cases)
    EXPECT_EQ(Num(c.value), c.text) << c.text;
  EXPECT_EQ(Point(-0.001, 2.0), "0.00,2.00");
}

TEST_F(Writer, LettersAsUtf8Escaped) {
  EXPECT_EQ(Letters("a<b & \"c\" > 30\xB0 \xB1"
                    "1 Universit\xE4t"),
            "a&lt;b &amp; &quot;c&quot; &gt; 30\xC2\xB0 \xC2\xB1"
            "1 Universit\xC3\xA4t");
  // No control character is a letter of XML 1.0.
  EXPECT_EQ(Letters(std::string("x\ty\x01z", 5)), "x?y?z");
}

// A table's names: UTF-8 kept, escaped as Letters escapes; what XML 1.0 cannot hold (a
// byte that is not UTF-8, a control character, U+FFFE and U+FFFF) a "?"; at most the
// letters asked for, then an ellipsis.
TEST_F(Writer, NamesAsXmlCharacters) {
  EXPECT_EQ(NameLetters("K\xC3\xB6ln & \"Rom\"", 20), "K\xC3\xB6ln &amp; &quot;Rom&quot;");
  EXPECT_EQ(NameLetters("a\xEF\xBF\xBF"
                        "b\xEF\xBF\xBE"
                        "c\xEF\xBF\xBD",
                        20),
            "a?b?c\xEF\xBF\xBD");
  EXPECT_EQ(NameLetters("\x8E\x01\xED\xA0\x80x", 20), "?????x");
  EXPECT_EQ(NameLetters("abcdef", 3), "abc\xE2\x80\xA6");
}

TEST_F(Writer, ElementsNestedInOrder) {
  Svg svg;
  SvgBegin(svg, 1188, 840, "A & B");
  SvgOpen(svg, "g", Attr("id", "g1"));
  SvgEmpty(svg, "circle", Attr("r", "3"));
  SvgText(svg, 1.0L, 2.0L, Attr("class", "small"), Letters("<x>"));
  SvgClose(svg, "g");
  SvgEnd(svg);
  const std::string &t = svg.Text;
  EXPECT_EQ(t.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_NE(t.find(" width=\"297mm\" height=\"210mm\" viewBox=\"0 0 1188 840\""),
            std::string::npos);
  EXPECT_NE(t.find("<title>A &amp; B</title>"), std::string::npos);
  EXPECT_NE(t.find("\n <g id=\"g1\">\n  <circle r=\"3\"/>\n  <text x=\"1.00\" y=\"2.00\" "
                   "class=\"small\">&lt;x&gt;</text>\n </g>\n</svg>\n"),
            std::string::npos);
}

}  // namespace
