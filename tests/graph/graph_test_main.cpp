// GoogleTest main for the graph tests: a QGuiApplication for the font engine (the offscreen
// platform unless told otherwise), and every test starting with '.' as the decimal separator in
// the default floating-point mode, any change of the separator undone after it.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "support/pinned_separator.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new rsq::testing_support::PinnedSeparator);
  return RUN_ALL_TESTS();
}
