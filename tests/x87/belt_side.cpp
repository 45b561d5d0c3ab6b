/*
 * Runs one belt through entry, computation and drawing, and turns the outcome into something two
 * builds can compare. Run goes from the typed text and gathers limits, scale and drawing calls in
 * one string; Compute starts from a double and returns bare limits. Both start from a fresh belt,
 * so calls share no state.
 */
#include "x87/belt_side.h"

#include "graph/belt_scale.h"
#include "graph/canvas.h"
#include "graph/graphs.h"
#include "runtime/decimal_separator.h"
#include "runtime/errors.h"
#include "stats/belt.h"
#include "stats/confidence_levels.h"
#include "stats/number_entry.h"
#include "support/null_canvas.h"

namespace rsq::belt_side {

namespace {

// Writes down every text and line; text extents are a stand-in, the same on both sides.
class RecordingCanvas : public testing_support::NullCanvas {
 public:
  // One line per call in drawing order, so a reordered drawing counts as a difference too.
  std::string log;

  void MoveTo(int x, int y) override { Write("move", x, y); }
  void LineTo(int x, int y) override { Write("line", x, y); }
  void WriteText(int x, int y, std::string_view text) override {
    Write("text", x, y);
    log.append(text);
    log += '\n';
  }

 private:
  void Write(const char* what, int x, int y) {
    log += what;
    log += ' ' + std::to_string(x) + ' ' + std::to_string(y) + '\n';
  }
};

rsq::Belt FreshBelt() {
  rsq::Belt belt;
  rsq::SetDefaultInputs(belt);
  rsq::SetDeviates(belt);
  return belt;
}

}  // namespace

// A refusal is returned alone. A fault message is appended to what was already written, so the
// texts also show how far the computation got.
std::string Run(std::string_view rSquareText, int32_t numberOfData) {
  rsq::DecimalSeparator point('.');
  rsq::Belt belt = FreshBelt();
  std::string out;
  try {
    if (auto refusal = rsq::TakeOverRSquare(belt, rSquareText, point)) {
      return std::string(*refusal);
    }
    belt.NumberOfData = numberOfData;
    if (auto refusal = rsq::NumberOfDataRefusal(numberOfData)) return std::string(*refusal);
    rsq::PrepareBelt(belt);
    for (int i = 1; i <= rsq::kLevelCount; ++i) {
      rsq::ComputeLevel(belt, i);
      out += rsq::FormatLimit(belt.BeltTable.LowerRSquare[i], point.Mark());
      out += rsq::FormatLimit(belt.BeltTable.UpperRSquare[i], point.Mark());
    }
    const rsq::graph::BeltScale scale = rsq::graph::FitBeltScale(belt);
    out += "\nYMax " + std::to_string(scale.YMax) + " YMin " + std::to_string(scale.YMin) + '\n';
    RecordingCanvas canvas;
    rsq::graph::DrawBeltGraph(
        canvas, belt,
        [](int row) {
          return std::string(rsq::ConfidenceLevels.at(static_cast<size_t>(row - 1)).label);
        },
        point);
    // Reached only when the drawing finishes; a fault inside it leaves no partial picture in the
    // text.
    out += canvas.log;
  } catch (const rsq::Exception& e) {
    out += "fault: " + e.Message();
  }
  return out;
}

// Skips the refusal checks, so any R-square and count go straight to the computation.
x87_oracle::Limits Compute(double rSquare, int32_t numberOfData) {
  rsq::Belt belt = FreshBelt();
  belt.RSquareValue = rSquare;
  belt.NumberOfData = numberOfData;
  x87_oracle::Limits limits;
  try {
    rsq::PrepareBelt(belt);
    for (int i = 1; i <= rsq::kLevelCount; ++i) {
      rsq::ComputeLevel(belt, i);
      // Level 1 fills indexes 0 and 1, level 7 fills 12 and 13.
      limits.values[static_cast<size_t>(2 * i - 2)] = belt.BeltTable.LowerRSquare[i];
      limits.values[static_cast<size_t>(2 * i - 1)] = belt.BeltTable.UpperRSquare[i];
    }
    // Set last: after a fault it stays false, though levels finished earlier keep their values and
    // the rest stay 0.
    limits.computed = true;
  } catch (const rsq::Exception&) {
  }
  return limits;
}

}  // namespace rsq::belt_side
