/*
 * Expands a picture's file name pattern, writes the finished text to disk and words a failure for
 * the user; a bad pattern expands without complaint, so the validity check belongs before it.
 */
#include "Plot/pictures.h"

#include "Runtime/batchio.h"
#include "Runtime/errors.h"
#include "Runtime/file.h"

bool PictureNameValid(std::string_view pattern) {
  // The ++i consumes the letter after %, so the second % of "%%" never starts a placeholder.
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] == '%' && (++i == pattern.size() || (pattern[i] != 'n' && pattern[i] != '%')))
      return false;
  return true;
}

std::string PictureFileName(std::string_view pattern, std::uint64_t pass) {
  std::string name;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A lone % at the end is kept, and the ++i below stays within the pattern.
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      name += pattern[i];
    } else if (pattern[++i] == 'n') {
      name += std::to_string(pass);
    } else {
      name += pattern[i];
    }
  }
  return name;
}

int WritePicture(const std::string &name, const std::string &svg) {
  return WriteWholeFile(name, svg.data(), svg.size());
}

void ReportPictureError(const std::string &name, int error) {
  std::string message = "earthradius: " + name + ": " + BatchErrorText(error) + "\r\n";
  ErrorWrite(message.data(), message.size());
}
