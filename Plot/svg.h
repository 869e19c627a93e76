// SVG text, written by the program itself: the format is plain text that a few functions
// write, and no SVG library serves both builds (Debian's librsvg and cairo render
// pictures rather than write them, and their numbers are the C library's printf, which
// differs between glibc and mingw). Lines end in LF.
#pragma once

#include <string>
#include <string_view>

#include "Arith/extended.h"

// One document: an element takes a line, indented by its depth; attributes come as
// written, each from Attr.
struct Svg {
  std::string Text;
  int Depth = 0;
};

// A number in the program's fixed form (KernDos/realform.h) with two decimals, a value that
// rounds to zero without its sign, so the same geometry gives the same bytes on every
// build.
std::string Num(Extended value);
// Text of the program's own letters (code page 1252) as UTF-8 with &, <, > and " escaped,
// for content and attribute values alike.
std::string Letters(std::string_view text);
// The same for UTF-8 text from outside (a table's): its first `letters` characters,
// "\u2026" after them where it had more, a byte that is not UTF-8, a control character or
// a character XML 1.0 lacks (U+FFFE, U+FFFF) a "?".
std::string NameLetters(std::string_view text, std::size_t letters);
std::string Attr(std::string_view name, std::string_view value);  // ` name="value"`
// The same appended to text, which keeps its buffer from one element to the next.
void AppendAttr(std::string &text, std::string_view name, std::string_view value);
std::string Point(Extended x, Extended y);  // "x,y" of a points list
// The same appended to text.
void AppendPoint(std::string &text, Extended x, Extended y);
// Path data, a command at a time: "M x,y", "L x,y", and the arc of radius r to x,y
// clockwise on the page, the shorter way.
void MoveTo(std::string &d, Extended x, Extended y);
void LineTo(std::string &d, Extended x, Extended y);
void ArcTo(std::string &d, Extended r, Extended x, Extended y);

// The XML declaration, the root element (width and height in millimetres at 4 units a
// millimetre: A4 across is 1188 x 840 units), its title and the style sheet.
void SvgBegin(Svg &svg, int width, int height, std::string_view title);
// Closes the root element.
void SvgEnd(Svg &svg);
void SvgOpen(Svg &svg, std::string_view tag, std::string_view attributes);
void SvgClose(Svg &svg, std::string_view tag);
void SvgEmpty(Svg &svg, std::string_view tag, std::string_view attributes);
// An element with content on one line: content is markup already (Letters, or a title).
void SvgElement(Svg &svg, std::string_view tag, std::string_view attributes,
                std::string_view content);
void SvgText(Svg &svg, Extended x, Extended y, std::string_view attributes,
             std::string_view content);
