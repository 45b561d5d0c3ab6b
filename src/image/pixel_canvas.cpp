/*
 * Draws filled rectangles, lines and opaque text boxes into one RGBA buffer. Fills and lines
 * arrive in picture coordinates, are clipped and scaled by ToDevice, and reach the buffer through
 * Fill; glyph pixels come in device coordinates and go straight to Plot once they pass the test
 * against their box. Colours come from the shared settings, and LineTo and WriteText both move the
 * pen from which the next line starts.
 */
#include "image/pixel_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/line_pixels.h"

namespace rsq::image {

using graph::kImageHeight;
using graph::kImageWidth;
using graph::Rgb;

// The initialisers depend on the order in which the members are declared: ToDevice reads
// deviceRatio_, and the buffer's size needs width_ and height_.
PixelCanvas::PixelCanvas(std::span<const uint8_t> face, double deviceRatio)
    : deviceRatio_(deviceRatio),
      width_(ToDevice(kImageWidth)),
      height_(ToDevice(kImageHeight)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255),
      text_(face, deviceRatio) {
  text_.SelectFont(settings_.fontName, settings_.fontPoints);
}

void PixelCanvas::SetFontName(std::string_view name) {
  settings_.fontName = name;
  text_.SelectFont(settings_.fontName, settings_.fontPoints);
}

void PixelCanvas::SetFontSize(int points) {
  settings_.fontPoints = points;
  text_.SelectFont(settings_.fontName, settings_.fontPoints);
}

void PixelCanvas::FillRect(int left, int top, int right, int bottom) {
  Fill(ToDevice(left, top, right, bottom), settings_.brush);
}

void PixelCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void PixelCanvas::LineTo(int x, int y) {
  const PixelBounds bounds{0, 0, kImageWidth - 1, kImageHeight - 1};
  // Neighbouring picture pixels share their scaled edges, so blocks neither overlap nor leave
  // gaps: at a ratio of 1.5, pixel 0 covers device columns 0 and 1, pixel 1 covers column 2 alone.
  ForEachLinePixel(penX_, penY_, x, y, bounds, [this](int px, int py) {
    Fill(ToDevice(px, py, int64_t{px} + 1, int64_t{py} + 1), settings_.pen);
  });
  MoveTo(x, y);
}

void PixelCanvas::WriteText(int x, int y, std::string_view text) {
  const int width = text_.Width(text);
  const DeviceArea box = ToDevice(x, y, int64_t{x} + width, int64_t{y} + text_.Height());
  Fill(box, settings_.brush);
  // The glyphs stay inside their box, as the box hides what lies beneath them.
  text_.DrawText(x, y, text, [this, &box](int deviceX, int deviceY) {
    if (deviceX >= box.left && deviceX < box.right && deviceY >= box.top && deviceY < box.bottom) {
      Plot(deviceX, deviceY, settings_.fontColor);
    }
  });
  MoveTo(graph::ClampToInt(int64_t{x} + width), y);
}

int PixelCanvas::ToDevice(int64_t coordinate) const {
  return static_cast<int>(std::lround(static_cast<double>(coordinate) * deviceRatio_));
}

PixelCanvas::DeviceArea PixelCanvas::ToDevice(int64_t left, int64_t top, int64_t right,
                                              int64_t bottom) const {
  // Clipped before scaling, so coordinates far outside the picture are cut off before they are
  // rounded to int.
  const int64_t x0 = std::max<int64_t>(left, 0);
  const int64_t y0 = std::max<int64_t>(top, 0);
  const int64_t x1 = std::min<int64_t>(right, kImageWidth);
  const int64_t y1 = std::min<int64_t>(bottom, kImageHeight);
  if (x0 >= x1 || y0 >= y1) return {0, 0, 0, 0};
  return {ToDevice(x0), ToDevice(y0), ToDevice(x1), ToDevice(y1)};
}

void PixelCanvas::Fill(const DeviceArea& area, Rgb color) {
  // An empty area has to end here: the byte count below would turn a negative width into a huge
  // size_t.
  if (area.left >= area.right || area.top >= area.bottom) return;
  const auto rowStart = [this, &area](int y) {
    return pixels_.data() +
           (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(area.left)) *
               4;
  };
  // One row pixel by pixel, the others copied from it: a fill covers up to the whole picture,
  // four times as many pixels at a ratio of 2.
  for (int x = area.left; x < area.right; ++x) Plot(x, area.top, color);
  const size_t bytes = static_cast<size_t>(area.right - area.left) * 4;
  for (int y = area.top + 1; y < area.bottom; ++y)
    std::memcpy(rowStart(y), rowStart(area.top), bytes);
}

// Checks no bounds itself: Fill passes areas clipped by ToDevice, and WriteText tests each glyph
// pixel against such an area first.
void PixelCanvas::Plot(int deviceX, int deviceY, Rgb color) {
  const size_t at =
      (static_cast<size_t>(deviceY) * static_cast<size_t>(width_) + static_cast<size_t>(deviceX)) *
      4;
  pixels_[at] = color.red;
  pixels_[at + 1] = color.green;
  pixels_[at + 2] = color.blue;
  pixels_[at + 3] = 255;
}

}  // namespace rsq::image
