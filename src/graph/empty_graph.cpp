/*
 * Draws the placeholder picture. The frame comes first because its fills would cover the text, and
 * the blue brush it leaves blends the text's box into the plot area.
 */
#include "graph/graph_colors.h"
#include "graph/graph_frame.h"
#include "graph/graphs.h"

namespace rsq::graph {

namespace {

constexpr PixelPoint kPlaceholderPosition{100, 150};
constexpr std::string_view kPlaceholder = "Graph will be shown after calculations";

}  // namespace

void DrawEmptyGraph(Canvas& canvas) {
  DrawGraphFrame(canvas, kBlue);
  canvas.SetFontColor(kWhite);
  canvas.WriteText(kPlaceholderPosition.x, kPlaceholderPosition.y, kPlaceholder);
  DrawAxes(canvas);
}

}  // namespace rsq::graph
