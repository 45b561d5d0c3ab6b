#include "graph/font_engine.h"

namespace rsq::graph {

// Windows draws Arial with Arial's own hints, as every program there shows it: nothing to tell.
void PrepareFontEngine() {}

}  // namespace rsq::graph
