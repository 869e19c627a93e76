/*
 * Builds an SVG document as one growing string, Text, with Depth as the number of spaces before
 * the next line. SvgBegin comes first, because it replaces the text and sets the depth; SvgEnd
 * comes last and closes the root. Between them each SvgOpen needs an SvgClose with the same tag.
 * The element functions insert attributes and content as given, so text from outside goes through
 * Letters or NameLetters beforehand.
 */
#include "Plot/svg.h"

#include "KernDos/realform.h"
#include "Runtime/console.h"

namespace {

// Black lines and grey fills, told apart by width, dash and hatching, so a print in black
// and white keeps every distinction. Sizes are units of a quarter millimetre: text of 14
// is 3.5 mm high, about 10 points.
constexpr std::string_view kStyle =
    "text{font-family:'DejaVu Sans',Verdana,Arial,sans-serif;font-size:14px;fill:#000}\n"
    ".title{font-size:24px;font-weight:bold}\n"
    ".big{font-size:20px;font-weight:bold}\n"
    ".small{font-size:12px}\n"
    ".bold{font-weight:bold}\n"
    ".middle{text-anchor:middle}\n"
    ".end{text-anchor:end}\n"
    ".halo{paint-order:stroke;stroke:#fff;stroke-width:5px;stroke-linejoin:round}\n"
    ".disc{fill:#f4f4f4;stroke:#000;stroke-width:1.5}\n"
    ".grid{fill:none;stroke:#999;stroke-width:0.7}\n"
    ".equator{fill:none;stroke:#000;stroke-width:1.4;stroke-dasharray:8,4}\n"
    ".arc{fill:none;stroke:#000;stroke-width:4;stroke-linecap:round}\n"
    ".line{fill:none;stroke:#000;stroke-width:1.5}\n"
    ".thin{fill:none;stroke:#000;stroke-width:0.8}\n"
    ".dashed{fill:none;stroke:#000;stroke-width:1.5;stroke-dasharray:6,4}\n"
    ".dotted{fill:none;stroke:#000;stroke-width:1.2;stroke-dasharray:2,3}\n"
    ".arrow{fill:#000;stroke:#000;stroke-width:2}\n"
    ".site{fill:#000;stroke:#000;stroke-width:1.5}\n"
    ".other{fill:#fff;stroke:#000;stroke-width:2}\n"
    ".sun{fill:#fff;stroke:#000;stroke-width:2}\n"
    ".bar{fill:#fff;fill-opacity:0.35;stroke:#000;stroke-width:1}\n"
    ".band68{fill:#b4b4b4}\n"
    ".band95{fill:url(#hatch)}\n"
    ".none{fill:none;stroke:#000;stroke-width:1.5}\n";

// The hatching of the 95 % band: light grey with diagonal lines, which a grey printer
// keeps apart from the 68 % band's darker plain grey.
constexpr std::string_view kHatch =
    "<pattern id=\"hatch\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\">"
    "<rect width=\"8\" height=\"8\" fill=\"#e6e6e6\"/>"
    "<path d=\"M-2,2 L2,-2 M0,8 L8,0 M6,10 L10,6\" stroke=\"#777\" stroke-width=\"1\"/>"
    "</pattern>";

// Depth must not be negative here, since the cast would make it a huge count; an SvgClose too many
// would do that.
void Indent(Svg &svg) { svg.Text.append(static_cast<std::size_t>(svg.Depth), ' '); }

std::string Decimal(int value) { return std::to_string(value); }

}  // namespace

std::string Num(Extended value) {
  std::string text = FixedRealText(value, 1, 2);
  // A value that rounds to zero loses its minus sign: "-0.00" has nothing but zeros and the point
  // after the sign and becomes "0.00", while "-0.05" stays.
  if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
    text.erase(0, 1);
  return text;
}

// Takes single-byte ANSI text and returns UTF-8 with the markup characters escaped. Running it
// twice would escape the ampersands of the first run again.
std::string Letters(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: {
        // No control character is a letter of XML 1.0.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          // Tabs and line breaks are below 0x20 too and also become question marks.
          out += '?';
          break;
        }
        // Relies on one ANSI byte giving at most two bytes of UTF-8.
        char utf8[2];
        out.append(utf8, Utf8FromAnsi(&c, 1, utf8));
      }
    }
  }
  return out;
}

// Takes text that is meant to be UTF-8 and keeps at most the given number of characters, adding an
// ellipsis only if something is left over: with 3, "abcd" becomes "abc" and the ellipsis, while
// "abc" stays whole. A replaced byte counts as one character.
std::string NameLetters(std::string_view text, std::size_t letters) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t count = 0; at < text.size(); ++count) {
    if (count == letters) {
      out += "\xE2\x80\xA6";
      break;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    // The length of a well-formed sequence from its lead byte: 2 from C2, 3 from E0, 4
    // from F0 to F4; what follows must be continuation bytes, and no overlong form, no
    // surrogate and nothing beyond U+10FFFF.
    std::size_t length = lead < 0x80   ? 1
                         : lead < 0xC2 ? 0
                         : lead < 0xE0 ? 2
                         : lead < 0xF0 ? 3
                         : lead < 0xF5 ? 4
                                       : 0;
    // The length check comes first, so a sequence cut off by the end of the text is never read
    // past it.
    bool valid = length > 0 && at + length <= text.size();
    for (std::size_t i = 1; valid && i < length; ++i)
      valid = (static_cast<unsigned char>(text[at + i]) & 0xC0) == 0x80;
    if (valid && length > 2) {
      const auto second = static_cast<unsigned char>(text[at + 1]);
      // The lead byte alone cannot exclude these: E0 9F would encode a value below U+0800, ED A0
      // starts the surrogates, F0 8F stays below U+10000 and F4 90 starts at U+110000.
      valid = !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second >= 0xA0) &&
              !(lead == 0xF0 && second < 0x90) && !(lead == 0xF4 && second >= 0x90);
    }
    if (!valid) {
      out += '?';
      // Only one byte is skipped, so a valid character right after a broken lead byte survives. E0
      // 80 80 gives three question marks, one for each byte.
      ++at;
      continue;
    }
    // Neither a control character nor U+FFFE and U+FFFF is a character of XML 1.0.
    const bool xmlLacks = length == 1 ? lead < 0x20 || lead == 0x7F
                                      : length == 3 && lead == 0xEF &&
                                            static_cast<unsigned char>(text[at + 1]) == 0xBF &&
                                            static_cast<unsigned char>(text[at + 2]) >= 0xBE;
    // Here the whole sequence gives a single question mark. Longer sequences are copied as they
    // are, because Letters would convert each of their bytes as a separate ANSI character.
    if (xmlLacks)
      out += '?';
    else if (length == 1)
      out += Letters(text.substr(at, 1));
    else
      out += text.substr(at, length);
    at += length;
  }
  return out;
}

std::string Attr(std::string_view name, std::string_view value) {
  std::string text;
  AppendAttr(text, name, value);
  return text;
}

// The leading space lets attributes be strung together and follow a tag name directly. The value
// is not escaped, so a double quote in it would end the attribute early.
void AppendAttr(std::string &text, std::string_view name, std::string_view value) {
  text += ' ';
  text += name;
  text += "=\"";
  text += value;
  text += '"';
}

std::string Point(Extended x, Extended y) {
  std::string text;
  AppendPoint(text, x, y);
  return text;
}

void AppendPoint(std::string &text, Extended x, Extended y) {
  text += Num(x);
  text += ',';
  text += Num(y);
}

namespace {

// The separating space is left out only at the start of the path, so the first command begins the
// string.
void Command(std::string &d, char command, Extended x, Extended y) {
  if (!d.empty())
    d += ' ';
  d += command;
  AppendPoint(d, x, y);
}

}  // namespace

void MoveTo(std::string &d, Extended x, Extended y) { Command(d, 'M', x, y); }
void LineTo(std::string &d, Extended x, Extended y) { Command(d, 'L', x, y); }

// Continues a path that a MoveTo has begun. Equal radii make the arc circular; the flags 0,1
// choose the shorter arc, running clockwise on the page. A full circle needs two calls, as an arc
// that ends where it starts is not drawn.
void ArcTo(std::string &d, Extended r, Extended x, Extended y) {
  d += " A";
  AppendPoint(d, r, r);
  d += " 0 0,1 ";
  AppendPoint(d, x, y);
}

void SvgBegin(Svg &svg, int width, int height, std::string_view title) {
  // A picture takes some 20 to 30 KB: room for it at once, not doubled a dozen times.
  svg.Text.reserve(std::size_t{1} << 15);
  svg.Text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg.Text += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
  // Four units make a millimetre: a width of 1188 gives 297mm, while the viewBox keeps 1188. The
  // division drops a remainder, so sizes should be multiples of 4 to keep the scale exact.
  svg.Text += Attr("width", Decimal(width / 4) + "mm") + Attr("height", Decimal(height / 4) + "mm");
  svg.Text += Attr("viewBox", "0 0 " + Decimal(width) + " " + Decimal(height)) + ">\n";
  svg.Depth = 1;
  // The title is escaped here, so it is passed as plain ANSI text.
  SvgElement(svg, "title", "", Letters(title));
  SvgOpen(svg, "defs", "");
  Indent(svg);
  svg.Text += kHatch;
  svg.Text += '\n';
  Indent(svg);
  svg.Text += "<style type=\"text/css\">\n";
  svg.Text += kStyle;
  Indent(svg);
  svg.Text += "</style>\n";
  SvgClose(svg, "defs");
  // Painted first, so the white page lies beneath everything added later.
  SvgEmpty(svg, "rect",
           Attr("width", Decimal(width)) + Attr("height", Decimal(height)) + Attr("fill", "#fff"));
}

void SvgEnd(Svg &svg) {
  // Groups still open are not closed here, only the root.
  svg.Depth = 0;
  svg.Text += "</svg>\n";
}

void SvgOpen(Svg &svg, std::string_view tag, std::string_view attributes) {
  Indent(svg);
  ((svg.Text += '<') += tag) += attributes;
  svg.Text += ">\n";
  ++svg.Depth;
}

void SvgClose(Svg &svg, std::string_view tag) {
  // Lowered before the indent, so the closing tag lines up with its opening one.
  --svg.Depth;
  Indent(svg);
  ((svg.Text += "</") += tag) += ">\n";
}

void SvgEmpty(Svg &svg, std::string_view tag, std::string_view attributes) {
  Indent(svg);
  ((svg.Text += '<') += tag) += attributes;
  svg.Text += "/>\n";
}

// Content stays on the tag's own line, so no line break or indent becomes part of a text.
void SvgElement(Svg &svg, std::string_view tag, std::string_view attributes,
                std::string_view content) {
  Indent(svg);
  ((svg.Text += '<') += tag) += attributes;
  ((((svg.Text += '>') += content) += "</") += tag) += ">\n";
}

void SvgText(Svg &svg, Extended x, Extended y, std::string_view attributes,
             std::string_view content) {
  SvgElement(svg, "text", Attr("x", Num(x)) + Attr("y", Num(y)) + std::string(attributes), content);
}
