// With --stick the offered shadows are the default altitudes' shadows, each the shortest
// text that gives back its altitude exactly: Enter alone gives the defaults' result, for
// any stick the option takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Compute/pass.h"
#include "KernDos/textreal.h"
#include "support/run.h"

namespace {

// The default offered by the question that follows at in output, and where it ends.
std::string Offered(const std::string &output, const std::string &question, std::size_t &at) {
  at = output.find(question, at);
  if (at == std::string::npos)
    return "";
  std::size_t open = output.find(" = ", at) + 4;
  std::size_t close = output.find(')', open);
  at = close;
  return output.substr(open + 1, close - open - 1);  // after " =  ("
}

TEST(StickDefaults, GiveBackTheDefaultAltitudes) {
  const std::string defaults = "\n\n\n\n\n\nn\n";
  const std::string result = testrun::RunArguments({}, defaults).output;
  const std::size_t line = result.find(" Result: RE = ");
  ASSERT_NE(line, std::string::npos);
  const std::string expected = result.substr(line, result.find('\r', line) - line);
  for (const char *height :
       {"1", "100", "0.004", "1.5", "150", "7,5", "1234.5", "1e-307", "2.5e-300", "1e308"}) {
    SCOPED_TRACE(height);
    testrun::Streams run = testrun::RunArguments({std::string("--stick=") + height}, defaults);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
    double stick, length;
    std::int32_t error;
    TypedToReal(height, stick, error);
    std::size_t at = 0;
    for (double altitude : {39.5, 43.0}) {
      const std::string text = Offered(run.output, "length of the shadow (stick ", at);
      TypedToReal(text, length, error);
      ASSERT_EQ(error, 0) << text;
      EXPECT_EQ(ShadowAltitude(stick, length), altitude) << text;
      EXPECT_LE(text.size(), 23u) << text;
    }
  }
}

// The shortest such text: a stick of 1 and one of 0.004 as the manual gives them.
TEST(StickDefaults, TheShortestTextThatGivesItBack) {
  const struct {
    const char *height, *shadow1, *shadow2;
  } cases[] = {{"1", "1.213097004092933", "1.0723687100246824"},
               {"0.004", "0.00485238801637173", "0.00428947484009873"}};
  for (const auto &c : cases) {
    testrun::Streams run =
        testrun::RunArguments({std::string("--stick=") + c.height}, "\n\n\n\n\n\nn\n");
    std::size_t at = 0;
    EXPECT_EQ(Offered(run.output, "length of the shadow", at), c.shadow1);
    EXPECT_EQ(Offered(run.output, "length of the shadow", at), c.shadow2);
  }
}

}  // namespace
