/*
 * Builds an SVG picture as text: each drawing call appends elements to one growing string, and
 * Document wraps that string in the header, title, description and closing tag. SVG paints
 * elements in document order, so the order of calls decides what covers what. Colours and font are
 * read from the shared settings at the moment of each call, so a later change leaves earlier
 * elements as they are.
 */
#include "image/svg_canvas.h"

#include <cstdint>
#include <utility>

#include "runtime/number_text.h"

namespace rsq::image {

using graph::kImageHeight;
using graph::kImageWidth;

namespace {

// Shortest form that reads back the same, with a full stop.
std::string Number(double value) { return ShortestText(value); }

// "#rrggbb", with no locale involved.
std::string Colour(graph::Rgb color) {
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  std::string text = "#";
  for (const uint8_t channel : {color.red, color.green, color.blue}) {
    text += kHexDigits[channel >> 4];
    text += kHexDigits[channel & 0xf];
  }
  return text;
}

// Works character by character, so the ampersand of an entity just added is not escaped again.
// Quotation marks are replaced too, as the font name goes into a double-quoted attribute.
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace

SvgCanvas::SvgCanvas(std::unique_ptr<TextMetrics> metrics) : VectorCanvas(std::move(metrics)) {
  // The white ground has to be the first element, or it would cover the drawing.
  Rectangle(0, 0, kImageWidth, kImageHeight, {255, 255, 255});
}

std::string SvgCanvas::Document(const graph::GraphDescription& description) const {
  const std::string width = Number(kImageWidth);
  const std::string height = Number(kImageHeight);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height + "\">\n" +
         "<title>" + Escaped(description.title) + "</title>\n" +
         (description.details.empty() ? ""
                                      : "<desc>" + Escaped(description.details) + "</desc>\n") +
         body_ + "</svg>\n";
}

void SvgCanvas::Rectangle(double left, double top, double width, double height, graph::Rgb color) {
  body_ += "<rect x=\"" + Number(left) + "\" y=\"" + Number(top) + "\" width=\"" + Number(width) +
           "\" height=\"" + Number(height) + "\" fill=\"" + Colour(color) + "\"/>\n";
}

void SvgCanvas::FillRect(int left, int top, int right, int bottom) {
  if (const auto area = InPicture(left, top, right, bottom)) {
    Rectangle(area->left, area->top, area->width, area->height, settings_.brush);
  }
}

void SvgCanvas::LineTo(int x, int y) {
  const auto shape = LineFromPen({x, y});
  if (!shape) return;
  if (shape->singlePixel) {
    // Half a unit back from the centre gives the pixel's corner: a centre at 3.5 makes a square
    // from 3 to 4.
    Rectangle(shape->firstCentre.x - 0.5, shape->firstCentre.y - 0.5, 1, 1, settings_.pen);
    return;
  }
  // The path runs from centre to centre, and the square caps add half a unit at each end: a level
  // line from 2.5 to 5.5 covers 2 to 6, both end pixels in full.
  body_ += "<path d=\"M" + Number(shape->firstCentre.x) + " " + Number(shape->firstCentre.y) + "L" +
           Number(shape->lastCentre.x) + " " + Number(shape->lastCentre.y) + "\" stroke=\"" +
           Colour(settings_.pen) +
           "\" stroke-width=\"1\" stroke-linecap=\"square\" fill=\"none\"/>\n";
}

void SvgCanvas::WriteText(int x, int y, std::string_view text) {
  const int width = shapes_->Width(text);
  Rectangle(static_cast<double>(x), static_cast<double>(y), width, shapes_->Height(),
            settings_.brush);
  // SVG places text by its baseline, hence the ascent: a box at y = 10 with an ascent of 9 puts
  // the text at 19. Preserved spaces keep runs of blanks from collapsing, which would leave the
  // text narrower than its measured box.
  body_ += "<text x=\"" + Number(x) + "\" y=\"" +
           Number(static_cast<double>(y) + shapes_->Ascent()) + "\" font-family=\"" +
           Escaped(settings_.fontName) + ", sans-serif\" font-size=\"" +
           Number(PointsToPixels(settings_.fontPoints)) + "\" fill=\"" +
           Colour(settings_.fontColor) + "\" xml:space=\"preserve\">" + Escaped(text) + "</text>\n";
  MovePastText(x, y, width);
}

}  // namespace rsq::image
