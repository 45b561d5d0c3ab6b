#pragma once

// The windows' colours on a light and on a dark desktop. The system colours come from Qt's
// palette; the one Qt has no role for, the gradient of inactive captions, is derived from it.
// The layout's fixed colours stay whatever the palette says, and text on them stays readable.

#include <QColor>
#include <QPalette>

class QWidget;

namespace rsq::app {

// Fixed by the layout: the input panel.
QColor MoneyGreen();

// The least contrast at which text counts as readable (WCAG AA for normal text).
inline constexpr double kReadableContrast = 4.5;

// The contrast ratio of two opaque colours as WCAG defines it, from 1 (equal) to 21 (black on
// white).
double ContrastRatio(const QColor& one, const QColor& other);

// Qt's own light colours, which the windows show on a light desktop, for every role they paint
// with.
QPalette LightColours();

// A window takes Qt's light colours in place of its palette when the palette leaves a role the
// windows paint with unset or not opaque: text in a theme's colour on today's light background
// could vanish, so it is all or nothing. Called before the window's controls exist, so they
// inherit the colours.
void FallBackToLightColours(QWidget& window);

// The gradient colour of inactive captions: the light blue of a light desktop, and on a dark one
// (a window colour darker than middle grey) the dark blue of the same hue and saturation.
QColor GradientInactiveCaption(const QPalette& palette);

// A label on a fixed background keeps the palette's text colour while it reads at
// kReadableContrast and turns black where it would not.
void KeepTextReadableOn(QWidget& label, const QColor& background);

}  // namespace rsq::app
