// GoogleTest main for every test executable. Built three ways: with no Qt application, with a
// QGuiApplication for the font engine (graph tests), or with a QApplication (window tests); both
// on the offscreen platform unless the caller chose one.

#include <gtest/gtest.h>

#if RSQ_TEST_APPLICATION == 1
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#elif RSQ_TEST_APPLICATION == 2
#include <QApplication>
using TestApplication = QApplication;
#endif
#if defined(RSQ_TEST_APPLICATION) && defined(_WIN32)
#include <QFont>
#endif

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
#ifdef RSQ_TEST_APPLICATION
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TestApplication application(argc, argv);
#ifdef _WIN32
  // Wine, which runs the Windows tests, has neither Arial (the graph's face) nor MS Sans Serif
  // (the windows'): Liberation Sans, which has Arial's metrics, stands in for both, as in the
  // check of the installed program (tests/desktop/windows_e2e_check.py).
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
#endif
#endif
  return RUN_ALL_TESTS();
}
