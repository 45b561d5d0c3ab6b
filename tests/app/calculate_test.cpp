// The Calculate button: the grid and the picture from the stored values, and its failures.

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "app/entry_box.h"
#include "app/graph_view.h"
#include "app/results_grid.h"
#include "graph/graphs.h"
#include "image/image_canvas.h"
#include "runtime/decimal_separator.h"
#include "support/belts.h"
#include "window_test.h"

namespace rsq::app::uitest {
namespace {

using CalculateTest = WindowTest;

// The belt graph drawn straight from the computation, with the labels of the confidence levels.
QImage BeltPicture(double rSquare, int32_t numberOfData) {
  image::ImageCanvas canvas;
  // The canvas gets a separator of its own, starting at '.', so reading the level labels while
  // drawing cannot change the one the window holds.
  DecimalSeparator separator('.');
  graph::DrawBeltGraph(canvas, testing_support::ComputedBelt(rSquare, numberOfData),
                       testing_support::LevelLabel, separator);
  return canvas.Image();
}

QColor Pixel(const QImage& picture, int x, int y) { return picture.pixelColor(x, y); }

TEST_F(CalculateTest, TheWorkedExampleFillsTheGridAndDrawsTheBelt) {
  Calculate("0.9", "10");
  // Rows run from the heading to 99.9 %, columns from percentage to upper limit. The three leading
  // blanks belong to a limit's cell text, so a comparison without them fails.
  const GridTexts expected = {{"Percentage", "Lower", "Upper"}, {"50", "   0.839", "   0.939"},
                              {"75", "   0.778", "   0.957"},   {"90", "   0.693", "   0.970"},
                              {"95", "   0.628", "   0.976"},   {"97.5", "   0.561", "   0.981"},
                              {"99", "   0.474", "   0.985"},   {"99.9", "   0.269", "   0.991"}};
  EXPECT_EQ(ShownGrid(), expected);
  EXPECT_TRUE(Grid1().isEnabled());
  // The graph view is disabled even with a belt shown, so its enabled state does not tell a drawn
  // belt from the empty graph; the grid's does.
  EXPECT_FALSE(Image1().isEnabled());

  const QImage shown = ShownPicture();
  // Equality alone would also hold if both sides drew the same wrong graph, so fixed colours at
  // fixed points are checked as well.
  EXPECT_EQ(shown, BeltPicture(0.9, 10));
  EXPECT_EQ(Pixel(shown, 30, 300), QColor(0, 0, 139)) << "dark-blue plot area";
  // Row 90 fits the entered R-square: the limits 0.939 at row 73 and 0.839 at row 117 make 44
  // pixels for 0.1, and 17 rows below 0.939 is about 0.90.
  for (int x : {50, 100, 349}) EXPECT_EQ(Pixel(shown, x, 90), QColor(Qt::white)) << x;
  EXPECT_EQ(Pixel(shown, 50, 117), QColor(255, 0, 255)) << "first lower limit";
  EXPECT_EQ(Pixel(shown, 50, 73), QColor(255, 255, 0)) << "first upper limit";

  // Again, without an edit: the same texts and the same picture.
  ClickCalculate();
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(ShownGrid(), expected);
  EXPECT_EQ(ShownPicture(), shown);
}

TEST_F(CalculateTest, AnEmptyBoxShowsDataMissingAndChangesNothing) {
  const struct {
    const char* rSquare;
    const char* numberOfData;
  } cases[] = {{"", ""}, {"0.5", ""}, {"", "25"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.rSquare << "' '" << c.numberOfData << "'");
    // Valid values are stored first, so the refusal has to come from the boxes' texts; a check of
    // the stored 0.5 and 25 would let the calculation run.
    Calculate("0.5", "25");
    TypeInto(Edit1(), c.rSquare);
    TypeInto(Edit2(), c.numberOfData);
    // Moving the focus to the memo runs the pending exit now. Otherwise the click on Calculate
    // would run it, and its error box would be counted with the one expected below.
    ClickMemo();
    TakeBoxes();  // leaving an empty box reports it
    // Taken after the exit, which resets the results itself, so the comparisons below show what
    // the click alone does.
    const GridTexts texts = ShownGrid();
    const QImage picture = ShownPicture();
    const double rSquare = Form().BeltFields().RSquareValue;
    const int32_t numberOfData = Form().BeltFields().NumberOfData;

    ClickCalculate();
    const std::vector<ShownBox> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Data missing. Please complete");
    EXPECT_EQ(shown[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(ShownGrid(), texts);
    EXPECT_FALSE(Grid1().isEnabled());
    EXPECT_EQ(ShownPicture(), picture);
    EXPECT_EQ(Form().BeltFields().RSquareValue, rSquare);
    EXPECT_EQ(Form().BeltFields().NumberOfData, numberOfData);
  }
}

// A refused count stays stored, but its box is empty; a text that does not convert empties it
// again, so the refused count never reaches the computation (whose faults the belt's own tests
// cover).
TEST_F(CalculateTest, ARefusedCountThatStayedStoredNeverReachesTheComputation) {
  // These counts convert to integers but fail the range check, down to -2147483646, two above the
  // smallest 32-bit integer.
  for (const char* count : {"3", "2", "-2147483646"}) {
    SCOPED_TRACE(count);
    Enter(Edit1(), "0.9");
    Enter(Edit2(), count);
    EXPECT_EQ(TakeOneBoxText(), "The number of data should be greater than 4");
    Enter(Edit2(), "x");
    EXPECT_EQ(TakeOneBoxText(), "'\u2068x\u2069' is not a valid integer value.");
    // Without the refused count still in store, the rest would prove nothing: the click must be
    // stopped by the empty box while, for example, 3 is stored.
    ASSERT_EQ(Form().BeltFields().NumberOfData, std::stoi(count));
    EXPECT_TRUE(Edit2().text().isEmpty());

    ClickCalculate();
    EXPECT_EQ(TakeOneBoxText(), "Data missing. Please complete");
    EXPECT_EQ(ShownGrid(), ResetGridTexts());
    EXPECT_FALSE(Grid1().isEnabled());
    EXPECT_EQ(ShownPicture(), EmptyGraphPicture());
  }
}

TEST_F(CalculateTest, AClickOnCalculateTakesOverTheValueBeingTyped) {
  // Enter also leaves the box, so 20 is stored already. TypeInto keeps the focus in the box, so
  // 0.5 is stored by the exit that the click causes, which has to run before the calculation.
  Enter(Edit2(), "20");
  TypeInto(Edit1(), "0.5");
  ClickCalculate();
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(Form().BeltFields().RSquareValue, 0.5);
  // Cell takes the column first and the row second: (1, 1) is the lower limit at 50 %, (2, 7) the
  // upper one at 99.9 %.
  EXPECT_EQ(Grid1().Cell(1, 1), "   0.379");
  EXPECT_EQ(Grid1().Cell(2, 1), "   0.608");
  EXPECT_EQ(Grid1().Cell(1, 7), "   0.007");
  EXPECT_EQ(Grid1().Cell(2, 7), "   0.870");
  EXPECT_EQ(ShownPicture(), BeltPicture(0.5, 20));
}

TEST_F(CalculateTest, ACommaSeparatorShowsInTheFirstResultsOnly) {
  Form().Separator() = DecimalSeparator(',');
  Calculate("0,5", "20");
  EXPECT_EQ(Grid1().Cell(1, 1), "   0,379");
  // The last row has the comma too, which shows that the grid is filled before the graph's labels
  // switch the mark.
  EXPECT_EQ(Grid1().Cell(2, 7), "   0,870");
  // Drawing the graph read the level label "97.5" back, which switched the separator.
  EXPECT_EQ(Form().Separator().Mark(), '.');
  // The box still holds "0,5", which no longer converts with '.'. No error appears because an
  // unedited text is not converted again; the stored 0.5 is used.
  ClickCalculate();
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(Grid1().Cell(1, 1), "   0.379");
  EXPECT_EQ(Grid1().Cell(2, 7), "   0.870");
}

TEST_F(CalculateTest, CtrlCCopiesTheSelectedCellsForASpreadsheet) {
  if (!ClipboardAvailable()) GTEST_SKIP() << kNoClipboard;
  Calculate("0.9", "10");
  QWidget* cells = Grid1().viewport();
  const auto centre = [&](int column, int row) {
    // The table's item takes the row first, the reverse of this helper's arguments.
    return Grid1().visualItemRect(Grid1().item(row, column)).center();
  };
  QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, centre(1, 1));
  QTest::mouseClick(cells, Qt::LeftButton, Qt::ShiftModifier, centre(2, 3));
  // The key press goes to the focused widget, so the copy depends on the clicks having given the
  // grid the focus.
  ASSERT_EQ(QApplication::focusWidget(), &Grid1());
  PressKey(Qt::Key_C, Qt::ControlModifier);
  // Copying drops the leading blanks, puts a tab between columns and ends each row, the last one
  // included, with a line feed.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "0.839\t0.939\n0.778\t0.957\n0.693\t0.970\n");

  // The fixed row and column cannot be selected.
  QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, centre(0, 2));
  // The range starts in the fixed column, yet the copied row holds just the two limits, without
  // its 75.
  QTest::mouseClick(cells, Qt::LeftButton, Qt::ShiftModifier, centre(2, 2));
  PressKey(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "0.778\t0.957\n");
}

}  // namespace
}  // namespace rsq::app::uitest
