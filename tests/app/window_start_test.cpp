// The window as it opens: controls, layout, texts, the reset state, focus and tab order.

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/entry_box.h"
#include "app/graph_view.h"
#include "app/results_grid.h"
#include "window_test.h"

namespace rsq::app::uitest {
namespace {

using StartTest = WindowTest;

TEST_F(StartTest, OpensInTheResetStateWithTheDefaults) {
  EXPECT_EQ(Form().windowTitle(), "R-square calculator");
  // The boxes stay empty although 0.9 and 10 are already stored as input, so the stored values
  // cannot be read off the boxes.
  EXPECT_TRUE(Edit1().text().isEmpty());
  EXPECT_TRUE(Edit2().text().isEmpty());
  ExpectResetStateWithDefaultsStored();
  // Deviates counts from 1, in step with the seven confidence levels in rows 1 to 7 of the grid.
  for (int i = 1; i <= 7; ++i) EXPECT_NE(Form().BeltFields().Deviates[i], 0.0) << i;
  // The focus must not start in an entry box: leaving an empty one reports it as no number, so a
  // first click elsewhere would bring up a box.
  EXPECT_EQ(QApplication::focusWidget(), &Memo1());
}

TEST_F(StartTest, ControlsStandWhereTheLayoutPutsThem) {
  ASSERT_EQ(Form().logicalDpiY(), 96) << "the layout's pixels hold at 96 pixels per inch";
  // Positions count from the parent's corner: Edit1 at (8, 20) in Panel1 at (16, 160) stands at
  // (24, 180) in the window.
  const struct {
    const char* name;
    const char* parent;
    QRect geometry;
    bool sizedToText;  // single-line labels take the width of their text
  } controls[] = {
      {"Image1", "Form1", {376, 16, 385, 353}, false},
      {"Label3", "Form1", {136, 132, 57, 26}, false},
      {"Label4", "Form1", {208, 144, 139, 13}, true},
      {"Label5", "Form1", {24, 144, 57, 13}, true},
      {"Memo1", "Form1", {16, 16, 345, 97}, false},
      {"Button1", "Form1", {24, 296, 83, 25}, false},
      {"Grid1", "Form1", {128, 160, 233, 209}, false},
      {"Panel1", "Form1", {16, 160, 105, 113}, false},
      {"Label1", "Panel1", {16, 4, 78, 13}, true},
      {"Label2", "Panel1", {8, 60, 79, 13}, true},
      {"Edit1", "Panel1", {8, 20, 81, 21}, false},
      {"Edit2", "Panel1", {8, 76, 81, 21}, false},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    // findChild searches the whole tree, so the panel's children are found from the form too; the
    // check of the parent's name tells the two levels apart.
    auto* control = Form().findChild<QWidget*>(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget()->objectName(), c.parent);
    EXPECT_EQ(control->pos(), c.geometry.topLeft());
    EXPECT_EQ(control->height(), c.geometry.height());
    if (c.sizedToText) {
      auto* label = qobject_cast<QLabel*>(control);
      ASSERT_NE(label, nullptr);
      // The width of a text depends on the font the machine has, so the table's width is not
      // compared; the label only has to be wide enough not to cut its text.
      EXPECT_GE(control->width(), label->fontMetrics().horizontalAdvance(label->text()));
    } else {
      EXPECT_EQ(control->width(), c.geometry.width());
    }
  }
  // The labels of the panel end inside it.
  for (const char* name : {"Label1", "Label2"}) {
    EXPECT_LE(Form().findChild<QWidget*>(name)->geometry().right(), 105) << name;
  }
  // 778 by 392, which leaves room for the graph: its right edge is at 376 + 385 = 761 and its
  // bottom at 16 + 353 = 369.
  EXPECT_EQ(Form().size(), QSize(786 - 8, 419 - 27)) << "the client inside frame and caption";
}

TEST_F(StartTest, TheWindowOpensAtItsPlaceOnTheScreen) {
  if (CompositorPlacesWindows()) GTEST_SKIP() << "on Wayland the compositor places the window";
  // For a top-level window pos() is the corner of the frame, not of the client area.
  EXPECT_EQ(Form().pos(), QPoint(282, 137));
}

TEST_F(StartTest, TextsColoursAndFont) {
  const QString memoLines[] = {
      " This calculator for the confidence belt of R square is based on Fisher's ",
      " transformation of R to Z having a normal distribution with known ",
      " standard deviation.  With the help of this the confidence limits can be ",
      " calculated to provide lower and upper confidence levels of Z for",
      " various confidence levels. Back transformation will yield the lower and ",
      " upper confidence limits of R and R-square.",
  };
  const QStringList lines = Memo1().toPlainText().split(QLatin1Char('\n'));
  // An assertion, since the loop below reads lines[0] to lines[5].
  ASSERT_EQ(lines.size(), 6);
  // The lengths guard the expected strings themselves: four of the six end in a space, which is
  // easily lost in editing and hard to see.
  const int lengths[] = {74, 66, 73, 65, 73, 43};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(lines[i], memoLines[i]);
    EXPECT_EQ(lines[i].size(), lengths[i]);
  }
  const struct {
    const char* name;
    const char* text;
  } labels[] = {{"Label1", "R-square value :"},
                {"Label2", "Number of data :"},
                {"Label3", "Confidence interval"},
                {"Label4", "Confidence limiits of R square"},
                {"Label5", "Input data : "}};
  for (const auto& l : labels) {
    EXPECT_EQ(Form().findChild<QLabel*>(l.name)->text(), l.text);
  }
  EXPECT_TRUE(Form().findChild<QLabel*>("Label3")->wordWrap());
  EXPECT_EQ(Button1().text(), "Calculate");

  auto* panel = Form().findChild<QFrame*>("Panel1");
  // Between the R-square box and the label below it: what the user sees, not the palette.
  EXPECT_EQ(panel->grab().toImage().pixelColor(50, 50), QColor(192, 220, 192));
  EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
  EXPECT_EQ(panel->lineWidth(), 1);
  EXPECT_EQ(ShownPicture().pixelColor(1, 1), QColor(192, 192, 192))
      << "the graph is shown as drawn, not greyed, while the image is disabled";
  // pixelSize() is -1 for a font set in points, so this also shows that the size is fixed in
  // pixels, like the layout.
  EXPECT_EQ(Form().font().pixelSize(), 11);
  EXPECT_EQ(Edit1().font().pixelSize(), 11);
}

TEST_F(StartTest, TheGridLooksTheSameDisabledAndEnabled) {
  const QPalette colours = Grid1().palette();
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Text, QPalette::Highlight}) {
    EXPECT_EQ(colours.color(QPalette::Disabled, role), colours.color(QPalette::Active, role));
  }
  // Disabled, the grid has no current cell, which a screen reader would take for the focus;
  // cell (1, 1) stays selected, so the picture is the same, and is current again once enabled.
  ASSERT_FALSE(Grid1().isEnabled());
  EXPECT_EQ(Grid1().currentRow(), -1);
  ASSERT_EQ(Grid1().selectedItems().size(), 1);
  EXPECT_EQ(Grid1().selectedItems().front(), Grid1().item(1, 1));
  const QImage disabled = Grid1().grab().toImage();
  // Enabled directly, without a calculation: the texts stay those of the reset state, and only the
  // enabled state differs between the two pictures.
  Grid1().setEnabled(true);
  EXPECT_EQ(Grid1().currentRow(), 1);
  EXPECT_EQ(Grid1().currentColumn(), 1);
  EXPECT_TRUE(Grid1().grab().toImage() == disabled);
  Grid1().setEnabled(false);
  EXPECT_EQ(Grid1().currentRow(), -1);
  EXPECT_EQ(Grid1().rowCount(), 8);
  EXPECT_EQ(Grid1().columnCount(), 3);
  EXPECT_EQ(Grid1().editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(StartTest, TabRunsMemoButtonGridWhenEnabledEntryBoxes) {
  auto* memo = Form().findChild<QWidget*>("Memo1");
  const auto tabOrder = [&] {
    std::vector<QString> names;
    // Each run starts from the memo, wherever the steps before it left the focus.
    memo->setFocus(Qt::OtherFocusReason);
    // Five presses go once round and show the wrap: four stops with the grid disabled, so the
    // fifth press is back at Button1, and five with it enabled, ending at the memo.
    for (int i = 0; i < 5; ++i) {
      PressKey(Qt::Key_Tab);
      // Tab out of an empty entry box brings up a modal box, which takes the activation; until the
      // window is active again, focusWidget() does not tell where Tab went.
      WaitUntilActive();
      QWidget* focus = QApplication::focusWidget();
      names.push_back(focus != nullptr ? focus->objectName() : QStringLiteral("<none>"));
    }
    return names;
  };
  EXPECT_EQ(tabOrder(), (std::vector<QString>{"Button1", "Edit1", "Edit2", "Memo1", "Button1"}));
  // Leaving the empty boxes reports them as no numbers.
  const std::vector<ShownBox> shown = TakeBoxes();
  // One box each for Edit1 and Edit2, in the order they were left. Taking them here also keeps
  // Calculate below and TearDown from counting them as failures.
  ASSERT_EQ(shown.size(), 2u);
  // The quotes enclose the empty text between two invisible Unicode marks, first strong isolate
  // and pop directional isolate.
  EXPECT_EQ(shown[0].text, "'\u2068\u2069' is not a valid floating point value.");
  EXPECT_EQ(shown[1].text, "'\u2068\u2069' is not a valid integer value.");

  Calculate("0.9", "10");
  // Both boxes now hold valid numbers, so tabbing through them shows no box; one that did appear
  // would fail the test in TearDown.
  EXPECT_EQ(tabOrder(), (std::vector<QString>{"Button1", "Grid1", "Edit1", "Edit2", "Memo1"}));

  // The space bar presses Calculate.
  TypeInto(Edit1(), "0.9");
  // Typing resets the results even though the new text is the same 0.9 as before.
  ASSERT_FALSE(Grid1().isEnabled());
  // From Edit1 the stops are Edit2, Memo1 and Button1; the disabled grid is passed over.
  for (int i = 0; i < 3; ++i) PressKey(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), &Button1());
  PressKey(Qt::Key_Space);
  EXPECT_TRUE(Grid1().isEnabled());
  EXPECT_EQ(Grid1().Cell(1, 1), "   0.839");
}

TEST_F(StartTest, EnterInAnEntryBoxDoesNotPressCalculate) {
  Enter(Edit1(), "0.9");
  // TypeInto rather than Enter, because the focus has to stay in the box for Return to reach it.
  TypeInto(Edit2(), "10");
  PressKey(Qt::Key_Return);
  // With 0.9 and 10 typed, a press of Calculate would have filled and enabled the grid, so an
  // untouched reset state proves there was none.
  EXPECT_FALSE(Grid1().isEnabled());
  EXPECT_EQ(ShownGrid(), ResetGridTexts());
}

TEST_F(StartTest, EveryControlHasAnAccessibleNameAndTheGridReadsCellByCell) {
  for (const char* name : {"Memo1", "Button1", "Image1", "Grid1", "Label3", "Label4", "Panel1",
                           "Label1", "Edit1", "Label2", "Edit2", "Label5"}) {
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(Form().findChild<QWidget*>(name));
    ASSERT_NE(accessible, nullptr) << name;
    // Trimmed, since a name of nothing but spaces would leave a screen reader with nothing to say.
    EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty()) << name;
  }
  Calculate("0.9", "10");
  QAccessibleTableInterface* table =
      QAccessible::queryAccessibleInterface(&Grid1())->tableInterface();
  ASSERT_NE(table, nullptr);
  // The headings are ordinary cells in row 0 and column 0, so they count here, and level 5, 97.5,
  // is found at (5, 0).
  ASSERT_EQ(table->rowCount(), 8);
  ASSERT_EQ(table->columnCount(), 3);
  EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), "Percentage");
  EXPECT_EQ(table->cellAt(5, 0)->text(QAccessible::Name), "97.5");
  EXPECT_EQ(table->cellAt(1, 1)->text(QAccessible::Name), "   0.839");
  EXPECT_EQ(table->cellAt(7, 2)->text(QAccessible::Name), "   0.991");
}

}  // namespace
}  // namespace rsq::app::uitest
