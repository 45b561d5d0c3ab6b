#pragma once

// The windows are laid out in pixels for 96 pixels per inch, in a sans-serif face with a
// character height of 11 pixels. On a screen of another logical resolution the font grows with
// the resolution, and the window and its controls with the font's text height.
// (Where Qt scales the whole window for a high-resolution screen, its logical resolution stays at
// 96 and the factor at 1.)

#include <QFont>
#include <QRect>

namespace rsq::app {

inline constexpr int kDesignDpi = 96;
inline constexpr int kDesignCharacterHeight = 11;

QFont WindowFont(int logicalDpi);

// The factor for positions and sizes: text height of the font at this resolution over the text
// height at 96 pixels per inch; exactly 1 at 96.
double LayoutScale(int logicalDpi);

QRect ScaledRect(int left, int top, int width, int height, double scale);

}  // namespace rsq::app
