// The two boxes, the application title they carry, and the separator read again on a change of
// the regional settings.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <cstdlib>

#include "app/application_title.h"
#include "app/entry_box.h"
#include "runtime/decimal_separator.h"
#include "window_test.h"

namespace rsq::app::uitest {
namespace {

TEST(ApplicationTitle, IsTheFileNameCutAtTheFirstFullStop) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/usr/local/bin/R-square", "R-square"},
      {"SAMPLE.EXE", "Sample"},
      {"/opt/my.tool.bin", "my"},
      {"./build/CALC", "Calc"},
      {"/x/.hidden", ""},
      {"r", "r"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ApplicationTitleFromPath(c.path), c.title) << c.path;
  }
}

using MessageBoxTest = WindowTest;

void ExpectOneOkCentred(const ShownBox& box) {
  EXPECT_EQ(box.title, ApplicationTitle());
  EXPECT_EQ(box.buttons, QStringList{"OK"});
  EXPECT_TRUE(box.defaultIsEscape);
  EXPECT_TRUE(box.closedByKey);
  // On Wayland the compositor places the box.
  if (!CompositorPlacesWindows()) {
    EXPECT_LE((box.frame.center() - box.screenArea.center()).manhattanLength(), 2);
  }
}

TEST_F(MessageBoxTest, TheSimpleBoxHasNoIconOneOkAndSitsInTheMiddleOfTheScreen) {
  ASSERT_FALSE(ApplicationTitle().isEmpty());
  CloseBoxesWith(Qt::Key_Escape);
  Enter(Edit2(), "4");
  const std::vector<ShownBox> shown = TakeBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].icon, QMessageBox::NoIcon);
  ExpectOneOkCentred(shown[0]);
}

TEST_F(MessageBoxTest, TheErrorBoxHasTheStopIconAndOneOk) {
  Enter(Edit1(), "abc");
  const std::vector<ShownBox> shown = TakeBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
  ExpectOneOkCentred(shown[0]);
}

// Sets an environment variable for the length of a test.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const QByteArray& value)
      : name_(name), saved_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, value);
  }
  ~ScopedEnvironment() {
    if (wasSet_) {
      qputenv(name_, saved_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  QByteArray saved_;
  bool wasSet_;
};

TEST_F(MessageBoxTest, AChangeOfTheRegionalSettingsReadsTheSeparatorAgain) {
  const QByteArray localeDirectory = RSQ_TEST_LOCPATH;
  if (!QDir(QString::fromUtf8(localeDirectory + "/de_DE.UTF-8")).exists()) {
    GTEST_SKIP() << "no locale with a decimal comma in " << localeDirectory.constData();
  }
  {
    ScopedEnvironment path("LOCPATH", localeDirectory);
    ScopedEnvironment all("LC_ALL", "de_DE.UTF-8");
    QEvent localeChange(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &localeChange);
    EXPECT_EQ(DecimalSeparator(), ',');
    Enter(Edit1(), "0,75");
    EXPECT_EQ(Form().BeltFields().RSquareValue, 0.75);
  }
  {
    ScopedEnvironment all("LC_ALL", "C");
    QEvent localeChange(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &localeChange);
    EXPECT_EQ(DecimalSeparator(), '.');
  }
}

}  // namespace
}  // namespace rsq::app::uitest
