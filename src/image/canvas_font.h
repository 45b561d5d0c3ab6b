#pragma once

// The Qt font behind a canvas font: the named typeface at a character height of
// round(points * 96 / 72) pixels, whatever the screen's resolution, so a picture is the same on
// every screen. Text is drawn without antialiasing on the font's full hinting: crisp two-colour
// glyphs at these small sizes, and whole-pixel advances. Neither kerning nor ligatures are
// applied, so a text is as wide as the sum of its characters' advances.
//
// Where Arial is missing, as on most Linux desktops, Qt takes the face the font configuration
// puts in its place: Liberation Sans, which has Arial's metrics.

#include <QFont>
#include <string_view>

#include "image/text_metrics.h"

namespace rsq::image {

QFont CanvasFont(std::string_view name, int points);

}  // namespace rsq::image
