// The pictures' files: their names from --plot's pattern, their writing and its errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Whether every % of a --plot file name is followed by n or %.
bool PictureNameValid(std::string_view pattern);
// The name with the pass number for %n and % for %%.
std::string PictureFileName(std::string_view pattern, std::uint64_t pass);
// Writes the picture to the file name; 0 or the system's error number.
int WritePicture(const std::string &name, const std::string &svg);
// "earthradius: NAME: reason" for WritePicture's error, on standard error.
void ReportPictureError(const std::string &name, int error);
