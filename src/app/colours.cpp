/*
 * Supplies the light palette and works out the colours that depend on the palette in use. A
 * window's palette is tested role by role in its three states, and one unusable brush replaces it
 * whole. A label's text is tested by its contrast with the background and turned black where that
 * is too low. Nothing is kept between calls.
 */
#include "app/colours.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace rsq::app {
namespace {

// The roles the windows draw their backgrounds, text, selection and bevels with.
constexpr QPalette::ColorRole kPaintedRoles[] = {
    QPalette::Window, QPalette::WindowText, QPalette::Base,      QPalette::Text,
    QPalette::Button, QPalette::ButtonText, QPalette::Highlight, QPalette::HighlightedText,
    QPalette::Light,  QPalette::Midlight,   QPalette::Mid,       QPalette::Dark,
    QPalette::Shadow};

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive,
                                            QPalette::Disabled};

// The colour of the gradient of inactive captions on the desktop this layout was drawn for.
const QColor kLightGradientInactiveCaption(215, 228, 242);

// Undoes the sRGB curve for each channel before weighting them; the weights add up to 1, so white
// gives 1 and black 0.
double RelativeLuminance(const QColor& colour) {
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

// A brush without a style can still carry a valid opaque colour, so the style is tested too.
bool IsUsable(const QBrush& brush) {
  return brush.style() != Qt::NoBrush && brush.color().isValid() && brush.color().alpha() == 255;
}

bool HasUnusableRole(const QPalette& palette) {
  for (QPalette::ColorGroup group : kGroups) {
    for (QPalette::ColorRole role : kPaintedRoles) {
      if (!IsUsable(palette.brush(group, role))) return true;
    }
  }
  return false;
}

}  // namespace

QColor MoneyGreen() { return {192, 220, 192}; }

double ContrastRatio(const QColor& one, const QColor& other) {
  const double a = RelativeLuminance(one);
  const double b = RelativeLuminance(other);
  // The 0.05 keeps the divisor above zero: black and white give 1.05 / 0.05 = 21, in either order.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QPalette LightColours() {
  const QColor black(0, 0, 0);
  const QColor white(255, 255, 255);
  const QColor grey(239, 239, 239);
  // Window text, button, light, dark, mid, text, bright text, base, window.
  QPalette light(black, grey, white, QColor(159, 159, 159), QColor(184, 184, 184), black, white,
                 white, grey);
  light.setColor(QPalette::Midlight, QColor(202, 202, 202));
  light.setColor(QPalette::Shadow, QColor(118, 118, 118));
  light.setColor(QPalette::Highlight, QColor(48, 140, 198));
  light.setColor(QPalette::HighlightedText, white);
  // The calls above set a role in all three groups, so the disabled colours must come after them.
  const QColor disabledText(190, 190, 190);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    light.setColor(QPalette::Disabled, role, disabledText);
  }
  light.setColor(QPalette::Disabled, QPalette::Base, grey);
  light.setColor(QPalette::Disabled, QPalette::Dark, disabledText);
  light.setColor(QPalette::Disabled, QPalette::Shadow, QColor(177, 177, 177));
  light.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
  return light;
}

void FallBackToLightColours(QWidget& window) {
  if (HasUnusableRole(window.palette())) window.setPalette(LightColours());
}

QColor GradientInactiveCaption(const QPalette& palette) {
  if (palette.color(QPalette::Active, QPalette::Window).lightnessF() >= 0.5) {
    return kLightGradientInactiveCaption;
  }
  const QColor light = kLightGradientInactiveCaption.toHsl();
  // Mirrors the lightness: 215, 228, 242 has about 0.90, so the dark caption gets about 0.10.
  return QColor::fromHslF(light.hslHueF(), light.hslSaturationF(), 1.0f - light.lightnessF())
      .toRgb();
}

void KeepTextReadableOn(QWidget& label, const QColor& background) {
  QPalette colours = label.palette();
  bool changed = false;
  // The labels are never disabled, and a disabled text is meant to recede.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    // White text on MoneyGreen() reaches only about 1.5 and turns black, which gives about 14.
    if (ContrastRatio(colours.color(group, QPalette::WindowText), background) < kReadableContrast) {
      colours.setColor(group, QPalette::WindowText, Qt::black);
      changed = true;
    }
  }
  // A label that needs no change gets no palette of its own and goes on inheriting its parent's.
  if (changed) label.setPalette(colours);
}

}  // namespace rsq::app
