// Golden pictures: where a transcript or table NAME has NAME.svg beside it, its arguments
// say --plot=NAME.svg, and the run must write that file in the working directory, byte
// for byte the golden one (the same on every build). ClearPicture removes what an earlier
// run left; GoldenPicture gives the golden bytes, or "" where there are none.
#pragma once

#include <filesystem>
#include <string>

#include "support/run.h"

namespace testpicture {

inline std::string GoldenPicture(const std::string &dir, const std::string &name) {
  return testrun::FileBytes((std::filesystem::path(dir) / (name + ".svg")).string());
}

inline void ClearPicture(const std::string &name) {
  std::error_code ignored;
  std::filesystem::remove(name + ".svg", ignored);
}

inline std::string WrittenPicture(const std::string &name) {
  return testrun::FileBytes(name + ".svg");
}

}  // namespace testpicture
