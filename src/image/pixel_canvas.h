#pragma once

// The graph picture in plain RGBA pixels, with no Qt: the page's image canvas. It draws as the
// desktop's image canvas does, pixel for pixel: the same line walker, fills and text boxes at
// the same device pixels, the glyphs of the same face from FreeType. A new canvas is white, with
// graph::CanvasSettings' defaults; it stays at the device ratio it was made at.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "graph/canvas.h"
#include "image/freetype_text.h"

namespace rsq::image {

class PixelCanvas final : public graph::Canvas {
 public:
  // `face`: the TrueType file the texts are drawn with, which must outlive this.
  explicit PixelCanvas(std::span<const uint8_t> face, double deviceRatio = 1.0);

  // Red, green, blue and alpha of each device pixel, rows top to bottom.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  double DeviceRatio() const { return deviceRatio_; }

  void SetBrushColor(graph::Rgb color) override { settings_.brush = color; }
  void SetFontName(std::string_view name) override;
  void SetFontSize(int points) override;
  void SetFontColor(graph::Rgb color) override { settings_.fontColor = color; }
  void SetPenColor(graph::Rgb color) override { settings_.pen = color; }

  void FillRect(int left, int top, int right, int bottom) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void WriteText(int x, int y, std::string_view text) override;
  int TextWidth(std::string_view text) override { return text_.Width(text); }
  int TextHeight(std::string_view) override { return text_.Height(); }

 private:
  // Device pixels, right and bottom edges excluded.
  struct DeviceArea {
    int left;
    int top;
    int right;
    int bottom;
  };

  // The device pixels of the picture pixels from (left, top) up to (right, bottom), clipped to
  // the picture; empty when nothing of them lies inside.
  DeviceArea ToDevice(int64_t left, int64_t top, int64_t right, int64_t bottom) const;
  int ToDevice(int64_t coordinate) const;
  void Fill(const DeviceArea& area, graph::Rgb color);
  void Plot(int deviceX, int deviceY, graph::Rgb color);

  double deviceRatio_;
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  graph::CanvasSettings settings_;
  FreeTypeText text_;
  int penX_ = 0;
  int penY_ = 0;
};

}  // namespace rsq::image
