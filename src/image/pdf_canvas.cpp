/*
 * Collects the drawing as PDF operators in one growing string and turns it into a file on request.
 * Fills, lines and texts each append complete operators with their own colour, so none depends on
 * an earlier one's colour. Texts also record which character codes each face shows; the faces are
 * written only when the document is asked for, since their subset, widths and box depend on the
 * full set of codes. Building the document leaves the canvas unchanged, so more can be drawn and a
 * new document made afterwards.
 */
#include "image/pdf_canvas.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "image/canvas_font.h"
#include "image/text_shapes.h"
#include "image/truetype_subset.h"
#include "program_info.h"
#include "qt_text.h"

namespace rsq::image {

using graph::ClampToInt;
using graph::kImageHeight;
using graph::kImageWidth;
using pdf::Number;

namespace {

constexpr double kPointsPerPixel = 72.0 / 96.0;

// WinAnsiEncoding's characters from 0x80 to 0x9f (0 where it has none); the others are ASCII's
// and Latin-1's.
constexpr std::array<char32_t, 32> kCharactersFrom80 = {
    0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017d, 0,      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178};

// Gives 0 for the codes the table leaves empty. CodeOfCharacter never returns those, so every code
// recorded for a font has a character.
char32_t CharacterOfCode(uint8_t code) {
  return code >= 0x80 && code < 0xa0 ? kCharactersFrom80[code - 0x80u] : char32_t{code};
}

// ASCII's printable characters and Latin-1's from 0xa0 keep their value; the rest are looked up by
// position: U+2019 is entry 18, so its code is 0x92. Control characters end as '?'.
uint8_t CodeOfCharacter(char32_t character) {
  const bool direct =
      (character >= 0x20 && character < 0x7f) || (character >= 0xa0 && character <= 0xff);
  if (direct) return static_cast<uint8_t>(character);
  const auto found = std::find(kCharactersFrom80.begin(), kCharactersFrom80.end(), character);
  // Without the test for 0, a null character would match the first gap in the table and get code
  // 0x81.
  if (character != 0 && found != kCharactersFrom80.end()) {
    return static_cast<uint8_t>(0x80 + (found - kCharactersFrom80.begin()));
  }
  return '?';
}

std::string WinAnsiBytes(std::string_view text) {
  std::string bytes;
  // Going through UCS-4 makes a character outside the basic plane one '?', not one for each of its
  // two UTF-16 units.
  for (const char32_t character : ToQString(text).toUcs4()) {
    bytes += static_cast<char>(CodeOfCharacter(character));
  }
  return bytes;
}

// The three operands of rg or RG, each from 0 to 1: a component of 128 is written as 0.502.
std::string Colour(graph::Rgb color) {
  return Number(color.red / 255.0) + " " + Number(color.green / 255.0) + " " +
         Number(color.blue / 255.0);
}

// The part of the line from `from` to `to` within a pixel of the picture: a line stroked one
// pixel wide covers the same pixels of the picture, and no number grows beyond the page's.
std::optional<std::pair<QPointF, QPointF>> ClippedToPicture(QPointF from, QPointF to) {
  // A point of the line is from + t * along with t from 0 to 1, and each side of the picture
  // narrows that range. From (-9.5, 10.5) to (10.5, 10.5), the left side raises first to 8.5 / 20
  // = 0.425, so the line starts at x = -1; the other sides change nothing.
  const QPointF along = to - from;
  double first = 0;
  double last = 1;
  // Keeps the part where `distance + slope * t` is not negative.
  const auto keep = [&first, &last](double slope, double distance) {
    // A line parallel to this side never crosses it, so it is wholly kept or wholly dropped, and
    // the division by zero is avoided.
    if (slope == 0) return distance >= 0;
    const double t = -distance / slope;
    if (slope > 0) {
      first = std::max(first, t);
    } else {
      last = std::min(last, t);
    }
    return first <= last;
  };
  const bool inside =
      keep(along.x(), from.x() + 1) && keep(-along.x(), kImageWidth + 1 - from.x()) &&
      keep(along.y(), from.y() + 1) && keep(-along.y(), kImageHeight + 1 - from.y());
  if (!inside) return std::nullopt;
  return std::pair{from + first * along, from + last * along};
}

// A point of the picture on the page, whose y runs upwards from its bottom.
std::string Point(double x, double y) { return Number(x) + " " + Number(kImageHeight - y); }

// A name of the file's own, as a name object writes it.
std::string Name(std::string_view name) {
  // A space, a delimiter or a byte outside printable ASCII would end or garble the name, so it is
  // written as # and two hex digits: "A B" becomes "/A#20B".
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  std::string written = "/";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte >= 0x7f ||
        std::string_view("#()<>[]{}/%").find(c) != std::string_view::npos) {
      written += '#';
      written += kHexDigits[byte >> 4];
      written += kHexDigits[byte & 0xf];
    } else {
      written += c;
    }
  }
  return written;
}

// Six capitals that mark a cut-down face, the same for the same characters.
std::string SubsetTag(const std::set<uint8_t>& codes) {
  // The set is sorted, so the order in which the characters were drawn doesn't change the tag. The
  // multiplication wraps at 32 bits, which unsigned arithmetic defines.
  uint32_t hash = 2166136261u;
  for (const uint8_t code : codes) hash = (hash ^ code) * 16777619u;
  std::string tag;
  for (int k = 0; k < 6; ++k, hash /= 26) tag += static_cast<char>('A' + hash % 26);
  return tag;
}

std::string Reference(int object) { return pdf::Integer(object) + " 0 R"; }

// The glyph each code shows.
std::map<char32_t, quint32> GlyphsOfCodes(const QRawFont& face, const std::set<uint8_t>& codes) {
  // Keyed by character rather than code, so callers must look up through CharacterOfCode. A
  // character for which the face returns no glyph gets glyph 0.
  std::map<char32_t, quint32> glyphs;
  for (const uint8_t code : codes) {
    const char32_t character = CharacterOfCode(code);
    const QList<quint32> found = face.glyphIndexesForString(QString::fromUcs4(&character, 1));
    glyphs[character] = found.isEmpty() ? 0 : found.front();
  }
  return glyphs;
}

// The face at the size of its design units, whose measures are then its own.
QRawFont AtDesignSize(const QRawFont& face) {
  QRawFont design = face;
  design.setPixelSize(face.unitsPerEm());
  return design;
}

// "/FirstChar 32 /LastChar 126 /Widths [...]", in thousandths of an em.
std::string Widths(const QRawFont& face, const std::set<uint8_t>& codes) {
  // The codes must not be empty, as the first and last are read from the set. Codes 65 and 67 give
  // /FirstChar 65 /LastChar 67 and three widths, the middle one 0 because code 66 isn't shown.
  const QRawFont design = AtDesignSize(face);
  const std::map<char32_t, quint32> glyphs = GlyphsOfCodes(face, codes);
  std::string widths = " /FirstChar " + pdf::Integer(*codes.begin()) + " /LastChar " +
                       pdf::Integer(*codes.rbegin()) + " /Widths [";
  // An int, since a uint8_t could never pass a last code of 255 and the loop wouldn't end.
  for (int code = *codes.begin(); code <= *codes.rbegin(); ++code) {
    double width = 0;
    if (codes.count(static_cast<uint8_t>(code)) != 0) {
      const quint32 glyph = glyphs.at(CharacterOfCode(static_cast<uint8_t>(code)));
      const QList<QPointF> advance =
          design.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics);
      // An advance of 1139 in a face of 2048 units per em becomes 556.1523.
      width = advance.front().x() * 1000 / face.unitsPerEm();
    }
    widths += (code == *codes.begin() ? "" : " ") + Number(width);
  }
  return widths + "]";
}

// The descriptor's measures in thousandths of an em; the box is that of the glyphs shown.
std::string Measures(const QRawFont& face, const std::set<uint8_t>& codes) {
  const QRawFont design = AtDesignSize(face);
  const double scale = 1000 / face.unitsPerEm();
  QRectF box;
  for (const auto& [character, glyph] : GlyphsOfCodes(face, codes)) {
    box = box.united(design.boundingRect(glyph));
  }
  // Qt's y runs downwards and the descriptor's upwards, so the box's bottom and top are negated.
  // The descent, positive in Qt, is negated as well.
  return " /Flags 32 /FontBBox [" + Number(box.left() * scale) + " " +
         Number(-box.bottom() * scale) + " " + Number(box.right() * scale) + " " +
         Number(-box.top() * scale) + "] /ItalicAngle 0 /Ascent " +
         Number(design.ascent() * scale) + " /Descent " + Number(-design.descent() * scale) +
         " /CapHeight " + Number(design.capHeight() * scale) + " /StemV 80";
}

}  // namespace

PdfCanvas::PdfCanvas() : VectorCanvas(std::make_unique<TextShapes>()) {
  // Picture pixels, each three quarters of a point.
  content_ = Number(kPointsPerPixel) + " 0 0 " + Number(kPointsPerPixel) + " 0 0 cm 1 w 2 J\n";
  Rectangle(0, 0, kImageWidth, kImageHeight, {255, 255, 255});
}

// The operator re takes the lower left corner, hence top + height: a rectangle at top 10 with
// height 5 starts at y = 353 - 15 = 338.
void PdfCanvas::Rectangle(double left, double top, double width, double height, graph::Rgb color) {
  content_ += Colour(color) + " rg " + Point(left, top + height) + " " + Number(width) + " " +
              Number(height) + " re f\n";
}

void PdfCanvas::FillRect(int left, int top, int right, int bottom) {
  if (const auto area = InPicture(left, top, right, bottom)) {
    Rectangle(area->left, area->top, area->width, area->height, settings_.brush);
  }
}

void PdfCanvas::LineTo(int x, int y) {
  const auto shape = LineFromPen({x, y});
  if (!shape) return;
  // PDF paints nothing for a line of no length with square caps, so a single pixel is filled as a
  // square.
  if (shape->singlePixel) {
    const auto left = static_cast<int>(shape->firstCentre.x - 0.5);
    const auto top = static_cast<int>(shape->firstCentre.y - 0.5);
    // Clamped because the pixel may lie at the end of the int range, where adding 1 would
    // overflow.
    if (InPicture(left, top, ClampToInt(int64_t{left} + 1), ClampToInt(int64_t{top} + 1))) {
      Rectangle(left, top, 1, 1, settings_.pen);
    }
    return;
  }
  const auto line = ClippedToPicture(QPointF(shape->firstCentre.x, shape->firstCentre.y),
                                     QPointF(shape->lastCentre.x, shape->lastCentre.y));
  if (!line) return;
  content_ += Colour(settings_.pen) + " RG " + Point(line->first.x(), line->first.y()) + " m " +
              Point(line->second.x(), line->second.y()) + " l S\n";
}

void PdfCanvas::WriteText(int x, int y, std::string_view text) {
  const int width = shapes_->Width(text);
  if (const auto box = InPicture(x, y, ClampToInt(int64_t{x} + width),
                                 ClampToInt(int64_t{y} + shapes_->Height()))) {
    // Only the box is cut to the picture. The text keeps its own x and baseline, and the page's
    // edge cuts off what lies outside.
    Rectangle(box->left, box->top, box->width, box->height, settings_.brush);
    // The reference points into fonts_ and is valid only until the next FontOfName call, which may
    // grow the vector.
    Font& font = FontOfName(settings_.fontName);
    const std::string bytes = WinAnsiBytes(text);
    // These codes decide which glyphs and widths the file carries, so each byte shown must be
    // recorded here. Where char is signed, bytes above 127 convert back to the same code.
    font.codes.insert(bytes.begin(), bytes.end());
    content_ += "BT " + Name(font.resource) + " " + Number(PointsToPixels(settings_.fontPoints)) +
                " Tf " + Colour(settings_.fontColor) + " rg " + Point(x, y + shapes_->Ascent()) +
                " Td " + pdf::LiteralString(bytes) + " Tj ET\n";
  }
  // Outside the condition, so the pen moves past a text that isn't drawn too.
  MovePastText(x, y, width);
}

// Looks the name up first, then the face it resolves to. The map holds indexes because growing the
// vector would invalidate pointers. The face keeps the size of its first use, which doesn't matter
// to Widths and Measures, as they set their own.
PdfCanvas::Font& PdfCanvas::FontOfName(const std::string& name) {
  if (const auto known = fontOfName_.find(name); known != fontOfName_.end()) {
    return fonts_[known->second];
  }
  const QRawFont face = QRawFont::fromFont(CanvasFont(name, settings_.fontPoints));
  // Two names Qt resolves to one face share it.
  auto same = std::find_if(fonts_.begin(), fonts_.end(), [&face](const Font& font) {
    return font.face.familyName() == face.familyName() && font.face.styleName() == face.styleName();
  });
  if (same == fonts_.end()) {
    fonts_.push_back(Font{face, "F" + pdf::Integer(static_cast<long long>(fonts_.size()) + 1), {}});
    // push_back may have moved the fonts, so the iterator is taken again.
    same = fonts_.end() - 1;
  }
  const auto index = static_cast<size_t>(same - fonts_.begin());
  fontOfName_[name] = index;
  return fonts_[index];
}

// Returns the number of the font's dictionary. The face's file comes first, then the descriptor,
// then the dictionary, as each refers to the number of the one before. A face that may not be
// embedded gets no file and no subset tag, only its name and measures.
int PdfCanvas::WriteFont(pdf::Document& document, const Font& font) const {
  const TrueTypeFace face(font.face);
  const bool embedded = face.Embeddable();
  const std::string name =
      Name((embedded ? SubsetTag(font.codes) + "+" : std::string()) + face.PostScriptName());
  std::string descriptor =
      "<< /Type /FontDescriptor /FontName " + name + Measures(font.face, font.codes);
  if (embedded) {
    const QByteArray file = face.Subset(GlyphsOfCodes(font.face, font.codes));
    // /Length1 is the size of the face before compression; CompressedStream adds the compressed
    // /Length itself.
    const int fileObject =
        document.Add(pdf::CompressedStream("/Length1 " + pdf::Integer(file.size()), file));
    descriptor += " /FontFile2 " + Reference(fileObject);
  }
  const int descriptorObject = document.Add(descriptor + " >>");
  return document.Add(
      "<< /Type /Font /Subtype /TrueType /BaseFont " + name + Widths(font.face, font.codes) +
      " /Encoding /WinAnsiEncoding /FontDescriptor " + Reference(descriptorObject) + " >>");
}

QByteArray PdfCanvas::Document(std::string_view title) const {
  pdf::Document document;
  // Reserved before anything is written because the page names its parent and the parent names the
  // page, so both numbers must be known first.
  const int catalog = document.Reserve();
  const int pages = document.Reserve();
  const int page = document.Reserve();
  std::string fonts;
  for (const Font& font : fonts_) {
    // Widths reads the first and last code, so a font without codes must not reach WriteFont.
    if (!font.codes.empty())
      fonts += Name(font.resource) + " " + Reference(WriteFont(document, font)) + " ";
  }
  const int contents = document.Add(pdf::CompressedStream({}, QByteArray::fromStdString(content_)));
  document.Set(page, "<< /Type /Page /Parent " + Reference(pages) + " /MediaBox [0 0 " +
                         Number(kImageWidth * kPointsPerPixel) + " " +
                         Number(kImageHeight * kPointsPerPixel) + "] /Resources << /Font << " +
                         fonts + ">> >> /Contents " + Reference(contents) + " >>");
  document.Set(pages, "<< /Type /Pages /Kids [" + Reference(page) + "] /Count 1 >>");
  document.Set(catalog, "<< /Type /Catalog /Pages " + Reference(pages) + " >>");
  const int information = document.Add("<< /Title " + pdf::TextString(ToQString(title)) +
                                       " /Creator " + pdf::LiteralString(kProgramName) + " >>");
  return document.Written(catalog, information);
}

}  // namespace rsq::image
