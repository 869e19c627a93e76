// The picture of a batch table's radii, as SVG.
#pragma once

#include <cstddef>
#include <span>
#include <string>

inline constexpr std::size_t kStripRows = 400;
inline constexpr std::size_t kStripNames = 40;

// The radii, one a row in input order (NaN for a row without one): their histogram with
// the median, the interquartile range and the mean earth radius, the count of rows
// without a radius, and a strip of the rows' radii in input order; beyond kStripRows rows
// the strip shows kStripRows groups of neighbouring rows, each as the span of its radii.
// It reorders radii. The histogram's bins are as many as fit the count of radii
// (BinsForCount). With names, one a row and no more than kStripNames rows, the strip
// labels each row by its name (a table's UTF-8, its first 16 letters) and each dot has it
// in its title; else the strip numbers the rows. A4 across.
std::string BatchSvg(std::span<double> radii, std::span<const std::string> names = {});
