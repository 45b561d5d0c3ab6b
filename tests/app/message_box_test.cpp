// The two boxes and the application title they carry.

#include <QTest>

#include "app/entry_box.h"
#include "app/handlers.h"
#include "window_test.h"

namespace rsq::app::uitest {
namespace {

// The full stop in ./build/CALC belongs to the directory and cuts nothing, while .hidden begins
// with one and leaves an empty title. Names in capitals keep just the first: SAMPLE.EXE gives
// Sample.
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

void ExpectOneOk(const ShownBox& box) {
  EXPECT_EQ(box.title, ApplicationTitle());
  EXPECT_EQ(box.buttons, QStringList{"OK"});
  EXPECT_TRUE(box.defaultIsEscape);
  // Stays false for a box the watcher had to reject, so it proves that a key press closed this
  // one.
  EXPECT_TRUE(box.closedByKey);
}

TEST_F(MessageBoxTest, BothBoxesSitInTheMiddleOfTheScreen) {
  if (CompositorPlacesWindows()) GTEST_SKIP() << "on Wayland the compositor places the boxes";
  Enter(Edit2(), "4");
  Enter(Edit1(), "abc");
  const std::vector<ShownBox> shown = TakeBoxes();
  ASSERT_EQ(shown.size(), 2u);
  for (const ShownBox& box : shown) {
    // Integer centres may round by a pixel on each axis, so a distance of 1 + 1 = 2 still passes.
    EXPECT_LE((box.frame.center() - box.screenArea.center()).manhattanLength(), 2)
        << box.text.toStdString();
  }
}

TEST_F(MessageBoxTest, TheSimpleBoxHasNoIconAndOneOk) {
  // ExpectOneOk compares titles for equality, so two empty ones would agree and prove nothing.
  ASSERT_FALSE(ApplicationTitle().isEmpty());
  CloseBoxesWith(Qt::Key_Escape);
  Enter(Edit2(), "4");
  const std::vector<ShownBox> shown = TakeBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].icon, QMessageBox::NoIcon);
  ExpectOneOk(shown[0]);
}

TEST_F(MessageBoxTest, TheErrorBoxHasTheStopIconAndOneOk) {
  Enter(Edit1(), "abc");
  const std::vector<ShownBox> shown = TakeBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
  ExpectOneOk(shown[0]);
}

}  // namespace
}  // namespace rsq::app::uitest
