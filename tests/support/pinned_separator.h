#pragma once

// A GoogleTest listener that gives every test the same decimal separator whatever ran before it
// and whatever the machine's regional settings are. Append it to GoogleTest's listeners.

#include <gtest/gtest.h>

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

}  // namespace rsq::testing_support
