// The graph in words: what the window gives a screen reader as the graph's text alternative, and
// what the graph's files carry as their title and description.

#include "graph/graph_description.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/belts.h"

namespace rsq::graph {
namespace {

// The results grid as Calculate fills it: the levels' labels, and the limits formatted with the
// separator's mark.
GridCellSource GridOf(const Belt& belt, char separator) {
  return [belt, separator](int column, int row) {
    if (column == 0) return testing_support::LevelLabel(row);
    return FormatLimit(
        column == 1 ? belt.BeltTable.LowerRSquare[row] : belt.BeltTable.UpperRSquare[row],
        separator);
  };
}

std::string ReplacedEverywhere(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

TEST(GraphDescription, TheBeltInWordsAsTheGridShowsIt) {
  // The worked example's grid, as a user reads it.
  const std::string limits =
      "50 percent: lower limit 0.839, upper limit 0.939. 75 percent: lower limit 0.778, upper "
      "limit 0.957. 90 percent: lower limit 0.693, upper limit 0.970. 95 percent: lower limit "
      "0.628, upper limit 0.976. 97.5 percent: lower limit 0.561, upper limit 0.981. 99 percent: "
      "lower limit 0.474, upper limit 0.985. 99.9 percent: lower limit 0.269, upper limit 0.991.";
  // The labels keep their full stop.
  const std::string limitsWithComma = ReplacedEverywhere(limits, "limit 0.", "limit 0,");
  struct Case {
    char separator;
    std::string title;
    std::string details;
  };
  for (const Case& c :
       {Case{'.', "Confidence belt of R-square 0.9 from 10 data.", limits},
        Case{',', "Confidence belt of R-square 0,9 from 10 data.", limitsWithComma}}) {
    const Belt belt = testing_support::ComputedBelt(0.9, 10);
    const GraphDescription description =
        BeltGraphDescription(belt, GridOf(belt, c.separator), c.separator);
    EXPECT_EQ(description.title, c.title);
    EXPECT_EQ(description.details, c.details);
    EXPECT_EQ(description.Text(), c.title + " " + c.details);
  }
}

// As many digits of R-square as the window has always given, and no more.
TEST(GraphDescription, RSquareToFifteenDigits) {
  const Belt belt = testing_support::ComputedBelt(0.123456789012345678, 1000);
  EXPECT_EQ(BeltGraphDescription(belt, GridOf(belt, '.'), '.').title,
            "Confidence belt of R-square 0.123456789012346 from 1000 data.");
}

TEST(GraphDescription, TheEmptyGraphIsOneSentence) {
  const GraphDescription description = EmptyGraphDescription();
  EXPECT_EQ(description.Text(), "Empty: the confidence belt is shown after a calculation.");
  EXPECT_EQ(description.details, "");
}

}  // namespace
}  // namespace rsq::graph
