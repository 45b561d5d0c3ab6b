#pragma once

// GoogleTest listeners that give every test the same start whatever ran before it and whatever
// the machine's regional settings are. Append both to GoogleTest's listeners.

#include <gtest/gtest.h>

#include "runtime/arithmetic.h"
#include "runtime/decimal_separator.h"

namespace rsq::testing_support {

// '.' as the decimal separator at the start of every test; a change is undone after it.
class PinnedSeparator : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    saved_ = DecimalSeparator();
    SetDecimalSeparator('.');
  }
  void OnTestEnd(const testing::TestInfo&) override { SetDecimalSeparator(saved_); }

  char saved_ = '.';
};

// The floating-point unit in its default mode at the start of every test.
class PinnedFloatingPointMode : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { SetDefaultFloatingPointMode(); }
};

}  // namespace rsq::testing_support
