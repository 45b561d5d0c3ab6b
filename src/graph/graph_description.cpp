/*
 * Puts a belt into words: the title comes from the belt's own numbers, the details from the grid's
 * cell texts, one sentence for each confidence level.
 */
#include "graph/graph_description.h"

#include <string_view>

#include "runtime/number_text.h"
#include "stats/confidence_levels.h"

namespace rsq::graph {

namespace {

// Up to 15 significant digits, trailing zeros dropped, with no locale involved.
std::string RSquareText(double value, char separator) {
  std::string text = GeneralText(value, 15);
  for (char& c : text) {
    if (c == '.') c = separator;
  }
  return text;
}

// The grid right-aligns its limits with spaces.
std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // An empty or all-blank cell ends here; passing npos on to substr would throw.
  if (first == std::string_view::npos) return {};
  // For two blanks followed by "0.839", first is 2 and the last position 6, so 6 - 2 + 1 = 5
  // characters are kept.
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace

GraphDescription EmptyGraphDescription() {
  return {"Empty: the confidence belt is shown after a calculation.", {}};
}

GraphDescription BeltGraphDescription(const Belt& belt, const GridCellSource& gridCell,
                                      char separator) {
  GraphDescription description;
  description.title = "Confidence belt of R-square " + RSquareText(belt.RSquareValue, separator) +
                      " from " + IntegerText(belt.NumberOfData) + " data.";
  for (const ConfidenceLevel& level : ConfidenceLevels) {
    // The blank goes before every sentence but the first, so the details neither start nor end
    // with one.
    if (!description.details.empty()) description.details += ' ';
    // The level's number is the grid row for all three columns, which keeps a label together with
    // its own limits.
    description.details += Trimmed(gridCell(0, level.number)) + " percent: lower limit " +
                           Trimmed(gridCell(1, level.number)) + ", upper limit " +
                           Trimmed(gridCell(2, level.number)) + ".";
  }
  return description;
}

}  // namespace rsq::graph
