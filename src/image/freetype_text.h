#pragma once

// Texts in the graph's face laid out and drawn as the desktop's font engine does it (Qt on
// FreeType, the face's own metrics, the autohinter, two-colour glyphs): each glyph on a whole
// pixel, advancing by its hinted advance; the box as high as the face's ascent and descent
// rounded to whole pixels. At a device ratio the glyphs of the face at ratio times the size stand
// at the picture's positions scaled, as the image canvas places them.
//
// One face serves every font name: the page ships the face the desktop's font configuration puts
// in place of Arial (Liberation Sans).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/text_metrics.h"

namespace rsq::image {

class FreeTypeText final : public TextMetrics {
 public:
  // `face`: a TrueType file, which must outlive this.
  explicit FreeTypeText(std::span<const uint8_t> face, double deviceRatio = 1.0);
  ~FreeTypeText() override;
  FreeTypeText(const FreeTypeText&) = delete;
  FreeTypeText& operator=(const FreeTypeText&) = delete;

  // Whether the face could be read; a face that cannot measures every text as empty.
  bool Usable() const;

  void SelectFont(std::string_view name, int points) override;
  int Width(std::string_view text) override;
  int Height() override;
  int Ascent() override;

  // Calls `plot` for each device pixel the glyphs of a text set, its box's top-left corner at
  // (x, y) in picture pixels.
  void DrawText(int x, int y, std::string_view text,
                const std::function<void(int deviceX, int deviceY)>& plot);

 private:
  struct Library;
  struct Size;

  Size& Selected();

  std::unique_ptr<Library> library_;
  double deviceRatio_;
  int selectedPoints_;
  std::map<int, std::unique_ptr<Size>> sizes_;
};

}  // namespace rsq::image
