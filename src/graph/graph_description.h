#pragma once

// What the graph shows, in words, for a reader who cannot see it: the window's text alternative
// of the graph, and the title and description of the graph's files.
//
//   the worked example:  title   "Confidence belt of R-square 0.9 from 10 data."
//                        details "50 percent: lower limit 0.839, upper limit 0.939. 75 percent: …"

#include <functional>
#include <string>

#include "stats/belt.h"

namespace rsq::graph {

struct GraphDescription {
  std::string title;    // one sentence
  std::string details;  // the limits level by level; empty for the empty graph

  // Both together, as the window gives them.
  std::string Text() const { return details.empty() ? title : title + " " + details; }
};

GraphDescription EmptyGraphDescription();

// The text of the results grid's cell in a column (0 label, 1 lower, 2 upper) and row (1 to 7).
using GridCellSource = std::function<std::string(int column, int row)>;

// The belt's inputs, R-square with the given decimal mark, and its limits as the grid shows them.
GraphDescription BeltGraphDescription(const Belt& belt, const GridCellSource& gridCell,
                                      char separator);

}  // namespace rsq::graph
