/*
 * Paints the layers both graphs start from, back to front, each fill covering part of the one
 * before. Brush and font settings carry over between calls, so the order of the setters matters as
 * much as that of the fills.
 */
#include "graph/graph_frame.h"

#include "graph/graph_colors.h"
#include "graph/graphs.h"
#include "program_info.h"

namespace rsq::graph {

const std::string& FooterText() {
  // Built on the first call and kept, so the returned reference stays valid for later callers.
  static const std::string footer =
      std::string(kProgramName) + " at " + std::string(kProgramWebAddress);
  return footer;
}

void DrawGraphFrame(Canvas& canvas, Rgb plotColor) {
  canvas.SetBrushColor(kWhite);
  canvas.FillRect(0, 0, kImageWidth, kImageHeight);
  canvas.SetFontSize(kTitlePoints);
  canvas.SetFontColor(kBlack);
  canvas.SetFontName(kGraphFontName);
  canvas.SetBrushColor(kSilver);
  canvas.FillRect(kBorderRect.left, kBorderRect.top, kBorderRect.right, kBorderRect.bottom);
  // The silver brush set above also fills the text's box, so the title blends into the border.
  canvas.WriteText(kTitlePosition.x, kTitlePosition.y, kGraphTitle);
  canvas.SetFontSize(kTextPoints);
  canvas.WriteText(kFooterPosition.x, kFooterPosition.y, FooterText());
  canvas.SetBrushColor(plotColor);
  canvas.FillRect(kPlotArea.left, kPlotArea.top, kPlotArea.right, kPlotArea.bottom);
  canvas.SetPenColor(kWhite);
}

void DrawAxes(Canvas& canvas) {
  canvas.MoveTo(kAxisOrigin.x, kAxisOrigin.y);
  canvas.LineTo(kYAxisTop.x, kYAxisTop.y);
  // LineTo left the position at the top of the y axis, so the pen returns to the origin first.
  canvas.MoveTo(kAxisOrigin.x, kAxisOrigin.y);
  canvas.LineTo(kXAxisEnd.x, kXAxisEnd.y);
}

}  // namespace rsq::graph
