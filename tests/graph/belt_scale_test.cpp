// The belt graph's scale as the drawing shows it: the y axis spans the 99 % limits rounded
// outwards to hundredths, the R-square line stands on its row, and a scale that does not fit ends
// the drawing with the runtime's fault. Drawn on a canvas that keeps texts and lines, not pixels.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graph/graph_colors.h"
#include "graph/graphs.h"
#include "runtime/decimal_separator.h"
#include "runtime/errors.h"
#include "stats/belt.h"
#include "support/belts.h"
#include "support/null_canvas.h"

namespace rsq::graph {
namespace {

struct WrittenText {
  int x;
  int y;
  std::string text;
};

struct DrawnLine {
  int x0, y0, x1, y1;
  Rgb color;
};

class DrawingRecord : public testing_support::NullCanvas {
 public:
  std::vector<WrittenText> texts;
  std::vector<DrawnLine> lines;

  void SetPenColor(Rgb color) override { pen_ = color; }
  void MoveTo(int x, int y) override { position_ = {x, y}; }
  void LineTo(int x, int y) override {
    lines.push_back({position_.first, position_.second, x, y, pen_});
    position_ = {x, y};
  }
  void WriteText(int x, int y, std::string_view text) override {
    texts.push_back({x, y, std::string(text)});
  }

  // The labels that end 6 pixels left of the y axis (x = 50), from the top down.
  std::vector<std::string> YAxisLabels() {
    std::vector<std::string> labels;
    for (const WrittenText& written : texts) {
      if (written.x + TextWidth(written.text) == 44) labels.push_back(written.text);
    }
    return labels;
  }

 private:
  Rgb pen_;
  std::pair<int, int> position_;
};

// A computed belt whose 99 % limits, which the y axis is fitted to, are replaced.
Belt BeltWithWidestLimits(double rSquare, double upper, double lower) {
  Belt belt = testing_support::ComputedBelt(rSquare, 10);
  belt.BeltTable.UpperRSquare[6] = upper;
  belt.BeltTable.LowerRSquare[6] = lower;
  return belt;
}

// The top is 100 x the upper limit plus a half, rounded; the bottom 100 x the lower limit minus
// a half. A whole hundredfold limit is an exact tie, which goes to the even neighbour.
TEST(BeltScale, YAxisRunsFromTheLowerToTheUpperLimitRoundedOutwards) {
  struct Case {
    double upper, lower;
    std::string top, bottom;
  };
  for (const Case& c : {Case{0.985, 0.474, "0.99", "0.47"},  // 99.0 and 46.9
                        Case{0.96, 0.46, "0.96", "0.46"},    // 96.5 and 45.5: no margin
                        Case{0.97, 0.47, "0.98", "0.46"},    // 97.5 and 46.5
                        Case{0.962, 0.135, "0.97", "0.13"},  // 96.7 and 13.0
                        Case{0.775, 0.03, "0.78", "0.02"},   // 78.0 and 2.5
                        Case{1.0, 0.01, "1.00", "0.00"},     // 100.5 and 0.5
                        Case{0.5, 0.0, "0.50", "0.00"}}) {   // 50.5 and -0.5
    DrawingRecord record;
    DecimalSeparator separator('.');
    DrawBeltGraph(record, BeltWithWidestLimits(0.9, c.upper, c.lower), testing_support::LevelLabel,
                  separator);
    const std::vector<std::string> labels = record.YAxisLabels();
    ASSERT_EQ(labels.size(), 11u) << c.upper << " " << c.lower;
    EXPECT_EQ(labels.front(), c.top) << c.upper;
    EXPECT_EQ(labels.back(), c.bottom) << c.lower;
  }
}

// The R-square line runs across the plot, from 50 % on the y axis to 100 % at x = 350. Its row is
// 280 - Round((100 r - bottom) * 230 / (top - bottom)), the quotient first rounded to a double:
// for 0.01 it is 2.5 and a trace more, a tie as a double, which goes to 2.
TEST(BeltScale, RSquareLineStandsOnItsRow) {
  struct Case {
    double rSquare, upper, lower;
    int row;
  };
  for (const Case& c : {Case{0.9, 0.985, 0.474, 90},    // between 0.47 at 280 and 0.99 at 50
                        Case{0.47, 0.985, 0.474, 280},  // on the x axis
                        Case{0.99, 0.985, 0.474, 50},   // at the top of the y axis
                        Case{0.01, 0.92, 0.0, 278},     // 2.5 rows up: a tie, to 2
                        Case{0.03, 0.92, 0.0, 272}}) {  // 7.5 rows up: a tie, to 8
    DrawingRecord record;
    DecimalSeparator separator('.');
    DrawBeltGraph(record, BeltWithWidestLimits(c.rSquare, c.upper, c.lower),
                  testing_support::LevelLabel, separator);
    ASSERT_FALSE(record.lines.empty());
    const DrawnLine& line = record.lines.back();
    EXPECT_EQ(line.color, kWhite) << c.rSquare;
    EXPECT_EQ(line.x0, 50) << c.rSquare;
    EXPECT_EQ(line.x1, 350) << c.rSquare;
    EXPECT_EQ(line.y0, c.row) << c.rSquare;
    EXPECT_EQ(line.y1, c.row) << c.rSquare;
  }
}

// A bound or a coordinate beyond 32 bits, or y bounds that meet, ends the drawing with the fault
// the user is shown.
TEST(BeltScale, ScaleThatDoesNotFitEndsTheDrawingWithItsFault) {
  struct Case {
    const char* what;
    std::function<void(Belt&)> change;
    LevelLabelSource labels;
    std::string_view message;
  };
  const LevelLabelSource levels = testing_support::LevelLabel;
  const Case cases[] = {
      {"upper limit", [](Belt& belt) { belt.BeltTable.UpperRSquare[6] = 1e8; }, levels,
       "Range check error"},
      {"lower limit", [](Belt& belt) { belt.BeltTable.LowerRSquare[6] = -1e8; }, levels,
       "Range check error"},
      {"row of a point", [](Belt& belt) { belt.BeltTable.LowerRSquare[1] = -1e7; }, levels,
       "Range check error"},
      {"column of a level", [](Belt&) {}, [](int) { return std::string("1000000000"); },
       "Range check error"},
      {"bounds that meet",
       [](Belt& belt) {
         belt.BeltTable.UpperRSquare[6] = 0.5;  // 50.5: a tie, to 50
         belt.BeltTable.LowerRSquare[6] = 0.5;  // 49.5: a tie, to 50
         belt.BeltTable.LowerRSquare[1] = 0.6;
       },
       levels, "Floating point division by zero"},
  };
  for (const Case& c : cases) {
    Belt belt = testing_support::ComputedBelt(0.9, 10);
    c.change(belt);
    DrawingRecord record;
    DecimalSeparator separator('.');
    try {
      DrawBeltGraph(record, belt, c.labels, separator);
      ADD_FAILURE() << c.what << ": no fault";
    } catch (const Exception& fault) {
      EXPECT_EQ(fault.Message(), c.message) << c.what;
    }
  }
}

}  // namespace
}  // namespace rsq::graph
