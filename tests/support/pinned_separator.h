#pragma once

// Every test starts with '.' as the decimal separator and the floating-point unit in its default
// mode, and any change of the separator is undone after it, so no test depends on the machine's
// regional settings or on the test that ran before. Append it to GoogleTest's listeners.

#include <gtest/gtest.h>

#include "runtime/arithmetic.h"
#include "runtime/decimal_separator.h"

namespace rsq::testing_support {

class PinnedSeparator : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    saved_ = DecimalSeparator();
    SetDecimalSeparator('.');
    SetDefaultFloatingPointMode();
  }
  void OnTestEnd(const testing::TestInfo&) override { SetDecimalSeparator(saved_); }

  char saved_ = '.';
};

}  // namespace rsq::testing_support
