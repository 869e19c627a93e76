// The shared libraries a run loads: libc alone for a dialogue, its details and pictures,
// a table and the error margin's samples through pipes and files; libm only once a
// campaign measures its geodesics, and then the report is the one the library's own
// functions give (the campaign's golden reports and world tests run the program too).
// The loader names each file it loads where LD_DEBUG=files asks it to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run.h"

namespace {

struct LibraryCase {
  const char *what;
  std::vector<std::string> arguments;
  std::string input;
  bool loadsLibm;
};

std::string CampaignTable() {
  return testrun::FileBytes(
      (std::filesystem::path(CAMPAIGN_DIR) / "reference" / "class_1.csv").string());
}

std::string BatchTable() {
  return testrun::FileBytes((std::filesystem::path(BATCH_DIR) / "named.csv").string());
}

// The loader's lines that name a file it loads.
std::string LoadedFiles(const std::string &errors) {
  std::string files;
  for (std::size_t at = errors.find("file="); at != std::string::npos;
       at = errors.find("file=", at + 1))
    files += errors.substr(at, errors.find_first_of(" \n", at) - at) + "\n";
  return files;
}

// A sanitizer's runtime, shared (GCC's) or linked in (clang's), needs libm and the C++
// library itself.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

TEST(SharedLibraries, LibmOnlyForACampaign) {
  SKIP_UNDER_EMULATOR("the emulator's own loader would answer LD_DEBUG too");
  if (kSanitized)
    GTEST_SKIP() << "the sanitizers' runtime loads libm itself";
  const std::string pass = "\n\n\n\n\n\nn\n";
  const std::string plot =
      (std::filesystem::temp_directory_path() / "libraries_test_pass.svg").string();
  const LibraryCase cases[] = {
      {"the defaults' pass", {}, pass, false},
      {"its details", {"--details"}, pass, false},
      {"its picture and error margin",
       {"--plot=" + plot, "--uncertainty=0.1", "--samples=1000"},
       pass,
       false},
      {"the sun of a date", {"--date=2027-06-21"}, pass, false},
      {"a table", {"--batch"}, BatchTable(), false},
      {"a campaign", {"--campaign"}, CampaignTable(), true},
  };
  // For the program's runs alone: the variable goes when the test ends, by a skip too.
  struct LoaderNamesFiles {
    LoaderNamesFiles() { setenv("LD_DEBUG", "files", 1); }
    ~LoaderNamesFiles() { unsetenv("LD_DEBUG"); }
  } loaderNamesFiles;
  for (const LibraryCase &c : cases) {
    testrun::Streams run = testrun::RunArguments(c.arguments, c.input);
    std::string files = LoadedFiles(run.errors);
    EXPECT_EQ(run.status, 0) << c.what << ":\n" << run.errors;
    EXPECT_NE(files.find("file=libc.so.6"), std::string::npos) << c.what << ":\n" << run.errors;
    EXPECT_EQ(files.find("file=libm.so.6") != std::string::npos, c.loadsLibm) << c.what << ":\n"
                                                                              << files;
    EXPECT_EQ(files.find("file=libtinfo"), std::string::npos) << c.what << ":\n" << files;
  }
  std::filesystem::remove(plot);
}

}  // namespace
