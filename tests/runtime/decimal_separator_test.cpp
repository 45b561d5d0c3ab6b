#include "runtime/decimal_separator.h"

#include <gtest/gtest.h>

namespace rsq {
namespace {

// The one change the program makes of its own: a comma becomes a full stop, any other mark stays.
TEST(DecimalSeparator, OnlyACommaSwitchesToAFullStop) {
  const struct {
    char before;
    char after;
  } cases[] = {{',', '.'}, {'.', '.'}, {';', ';'}, {'\'', '\''}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    DecimalSeparator separator(c.before);
    EXPECT_EQ(separator.Mark(), c.before);
    separator.SwitchCommaToPoint();
    EXPECT_EQ(separator.Mark(), c.after);
  }
}

}  // namespace
}  // namespace rsq
