#pragma once

// The Qt font behind a canvas font: the named typeface at a character height of
// round(points * 96 / 72) pixels, whatever the screen's resolution, so a picture is the same on
// every screen. Text is drawn without antialiasing on the font's full hinting: crisp two-colour
// glyphs at these small sizes, and whole-pixel advances. Neither kerning nor ligatures are
// applied, so a text is as wide as the sum of its characters' advances.
//
// Arial, missing on most Linux desktops, is asked for as Liberation Sans when that is installed:
// the face with Arial's metrics that the font configuration puts in its place. Named directly,
// it is found without the configuration's sorted list of fallbacks, a query that costs about as
// much at start as loading the face itself.

#include <QFont>
#include <QString>
#include <QStringList>
#include <string_view>

namespace rsq::graph {

int PointsToPixels(int points);

QFont CanvasFont(std::string_view name, int points);

// The first of the families that the font database holds, by its name or under a foundry
// ("Family [Foundry]"); empty when it holds none of them.
QString FirstInstalledFamily(const QStringList& families);

}  // namespace rsq::graph
