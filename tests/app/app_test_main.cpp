// GoogleTest main for the window tests: one QApplication for the whole run (offscreen unless the
// caller chose a platform), and every test starting with '.' as the decimal separator and the
// floating-point unit in its default mode.

#include <gtest/gtest.h>

#include <QApplication>

#include "support/pinned_separator.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new rsq::testing_support::PinnedSeparator);
  return RUN_ALL_TESTS();
}
