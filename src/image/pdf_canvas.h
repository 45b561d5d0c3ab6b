#pragma once

// The graph written as a PDF document: one page exactly the picture's size at 96 pixels per inch
// (288.75 x 264.75 points), with the same fills, lines and texts as the image canvas, in the same
// colours, one unit per picture pixel. Lines follow vector_canvas.h. Each text is one run of
// characters on its opaque box, which is as wide as the image canvas makes it: the face the
// picture draws with, carried in the file (cut down to the glyphs shown), at its size in pixels,
// its letters on the face's own advances. A program that takes the page apart into text frames
// thus keeps every text together. Texts are encoded in WinAnsiEncoding; a character it lacks
// becomes '?'. Every number is written with a full stop, whatever the locale.

#include <QByteArray>
#include <QRawFont>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "image/pdf_document.h"
#include "image/vector_canvas.h"

namespace rsq::image {

class PdfCanvas final : public VectorCanvas {
 public:
  // A white picture.
  PdfCanvas();

  // The whole document, the picture as drawn so far, titled `title` (UTF-8).
  QByteArray Document(std::string_view title) const;

  void FillRect(int left, int top, int right, int bottom) override;
  void LineTo(int x, int y) override;
  void WriteText(int x, int y, std::string_view text) override;

 private:
  struct Font {
    QRawFont face;
    std::string resource;     // its name in the page's resources
    std::set<uint8_t> codes;  // the characters shown in it
  };

  Font& FontOfName(const std::string& name);
  int WriteFont(pdf::Document& document, const Font& font) const;
  void Rectangle(double left, double top, double width, double height, graph::Rgb color);

  std::string content_;
  std::vector<Font> fonts_;
  std::map<std::string, size_t> fontOfName_;
};

}  // namespace rsq::image
