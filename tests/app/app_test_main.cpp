// GoogleTest main for the window tests: one QApplication for the whole run (offscreen unless the
// caller chose a platform), and every test starting with '.' as the decimal separator and the
// floating-point unit in its default mode.

#include <gtest/gtest.h>

#include <QApplication>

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
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new PinnedSeparator);
  return RUN_ALL_TESTS();
}
