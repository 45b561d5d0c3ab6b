#include "runtime/decimal_separator.h"

#include <gtest/gtest.h>

namespace rsq {
namespace {

TEST(DecimalSeparator, SetAndGuard) {
  SetDecimalSeparator(',');
  EXPECT_EQ(DecimalSeparator(), ',');
  {
    DecimalSeparatorGuard guard('.');
    EXPECT_EQ(DecimalSeparator(), '.');
    SetDecimalSeparator(';');
  }
  EXPECT_EQ(DecimalSeparator(), ',');
}

}  // namespace
}  // namespace rsq
