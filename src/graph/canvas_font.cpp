#include "graph/canvas_font.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QLatin1String>
#include <algorithm>
#include <cstdint>

#include "graph/qt_text.h"

namespace rsq::graph {

namespace {

constexpr int kPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;

// Liberation Sans's own hints fit its stems to the pixel rows only, so at 9 and 11 pixels its
// two-colour glyphs sit unevenly on their whole-pixel advances ("calc ulations"). FreeType's
// autohinter fits the shapes and the advances across as well. Told before the first font of the
// graph is made; Qt asks the font configuration afresh for every face and size it opens.
void FitGlyphsAcross() {
  static const bool told = [] {
    constexpr char kRule[] = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="font">
    <test name="family"><string>Liberation Sans</string></test>
    <edit name="autohint" mode="assign"><bool>true</bool></edit>
  </match>
</fontconfig>)";
    return FcConfigParseAndLoadFromMemory(
               FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kRule), FcFalse) == FcTrue;
  }();
  static_cast<void>(told);
}

// The face that stands in for the named one, as Qt would find it through the font configuration.
QString FaceFor(std::string_view name) {
  QString family = ToQString(name);
  if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) != 0) return family;
  static const QString installed =
      FirstInstalledFamily({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
  return installed.isEmpty() ? family : installed;
}

}  // namespace

QString FirstInstalledFamily(const QStringList& families) {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : families) {
    const QString underFoundry = family + QLatin1String(" [");
    for (const QString& name : installed) {
      if (name.compare(family, Qt::CaseInsensitive) == 0 ||
          name.startsWith(underFoundry, Qt::CaseInsensitive)) {
        return family;
      }
    }
  }
  return {};
}

int PointsToPixels(int points) {
  const int64_t scaled = int64_t{points} * kPixelsPerInch;
  const int64_t pixels = (scaled + kPointsPerInch / 2) / kPointsPerInch;
  // A font needs a height of at least one pixel; Qt ignores anything less.
  return static_cast<int>(std::clamp<int64_t>(pixels, 1, 4096));
}

QFont CanvasFont(std::string_view name, int points) {
  FitGlyphsAcross();
  QFont font(FaceFor(name));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(PointsToPixels(points));
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferNoShaping));
  font.setKerning(false);
  return font;
}

}  // namespace rsq::graph
