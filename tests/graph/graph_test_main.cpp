// GoogleTest main for the graph tests: a QGuiApplication for the font engine (the offscreen
// platform unless told otherwise), and every test starting with '.' as the decimal separator in
// the default floating-point mode, any change of the separator undone after it.

#include <gtest/gtest.h>

#include <QGuiApplication>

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
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new PinnedSeparator);
  return RUN_ALL_TESTS();
}
