#pragma once

// The two drawings of the graph image: the empty graph and the confidence belt.

#include <functional>
#include <string>

#include "graph/canvas.h"
#include "runtime/decimal_separator.h"
#include "stats/belt.h"

namespace rsq::graph {

// The frame, the placeholder text and the axes.
void DrawEmptyGraph(Canvas& canvas);

// The text of the level label in the given grid row (1 to 7), as the results grid holds it.
using LevelLabelSource = std::function<std::string(int row)>;

// The belt of levels 1 to 6 from BeltTable and RSquareValue; the tick labels carry the
// separator's mark, and the x of each level comes from its label, converted with StringToFloat,
// which may switch the separator from ',' to '.'. A fault ends the drawing where it happens,
// leaving the picture as far as it was drawn.
void DrawBeltGraph(Canvas& canvas, const Belt& belt, const LevelLabelSource& levelLabel,
                   DecimalSeparator& separator);

}  // namespace rsq::graph
