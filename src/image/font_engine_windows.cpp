#include "image/font_engine.h"

namespace rsq::image {

// Windows draws Arial with Arial's own hints, as every program there shows it: nothing to tell.
void PrepareFontEngine() {}

}  // namespace rsq::image
