// GoogleTest main for the core tests: every test starts with '.' as the decimal separator and
// in the default floating-point mode, and any change of the separator is undone after it, so
// no test depends on the machine's regional settings or on the test that ran before.

#include <gtest/gtest.h>

#include "runtime/arithmetic.h"
#include "runtime/decimal_separator.h"

namespace {

class PinnedSeparator : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    saved_ = rsq::DecimalSeparator();
    rsq::SetDecimalSeparator('.');
    rsq::SetDefaultFloatingPointMode();
  }
  void OnTestEnd(const testing::TestInfo&) override { rsq::SetDecimalSeparator(saved_); }

  char saved_ = '.';
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new PinnedSeparator);
  return RUN_ALL_TESTS();
}
