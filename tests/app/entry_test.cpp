// Typed values taken over when the focus leaves a box: refusals, conversion errors, what the
// change and exit events do, and the separator read again on a change of the regional settings.

#include <QApplication>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <algorithm>
#include <functional>

#include "app/entry_box.h"
#include "app/graph_view.h"
#include "app/results_grid.h"
#include "runtime/decimal_separator.h"
#include "system_events.h"
#include "window_test.h"

namespace rsq::app::uitest {
namespace {

using EntryTest = WindowTest;

TEST_F(EntryTest, ARefusedRSquareEmptiesItsBoxAndRestoresTheDefaults) {
  // The refused 0.9981 and 0.001 lie next to 0.998 and 0.0011, which another test here accepts.
  // 1e-400 is too small for a double and becomes zero instead of a conversion error, so it gets
  // the range message.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"0.9981", "R-square should be less than 0.999"},
      {"0.999", "R-square should be less than 0.999"},
      {"1", "R-square should be less than 0.999"},
      {"0.001", "R-square should greater than 0.001"},
      {"0", "R-square should greater than 0.001"},
      {"-0.5", "R-square should greater than 0.001"},
      {"1e-400", "R-square should greater than 0.001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case starts from shown results and from stored values that differ from the defaults 0.9
    // and 10; otherwise a missing reset or a missing restore would go unnoticed.
    Calculate("0.5", "25");
    ASSERT_EQ(Form().BeltFields().RSquareValue, 0.5);

    Enter(Edit1(), c.text);
    const std::vector<ShownBox> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.message);
    EXPECT_EQ(shown[0].icon, QMessageBox::NoIcon);
    EXPECT_TRUE(Edit1().text().isEmpty());
    EXPECT_EQ(Edit2().text(), "25");
    // The default is stored although the box is empty, so the store and the box disagree until a
    // new value is entered.
    EXPECT_EQ(Form().BeltFields().RSquareValue, 0.9);
    EXPECT_EQ(Form().BeltFields().NumberOfData, 25) << "the count its box still shows";
    EXPECT_EQ(ShownGrid(), ResetGridTexts());
    EXPECT_FALSE(Grid1().isEnabled());
    EXPECT_FALSE(Image1().isEnabled());
    EXPECT_EQ(ShownPicture(), EmptyGraphPicture());
  }
}

// After a refused R-square, Calculate shows the limits of the count its box shows, not of the
// default the refusal put back: 0.5 from 25 data gives 0.394 / 0.596 at 50 %, from 10 data
// 0.309 / 0.661.
TEST_F(EntryTest, AfterARefusedRSquareCalculateUsesTheCountItsBoxShows) {
  Calculate("0.5", "25");
  ASSERT_EQ(ShownGrid()[1], (std::vector<QString>{"50", "   0.394", "   0.596"}));
  Enter(Edit1(), "1");
  EXPECT_EQ(TakeOneBoxText(), "R-square should be less than 0.999");
  // The count's box is not touched here, so nothing stores 25 again: it has to have survived the
  // refusal.
  Enter(Edit1(), "0.5");
  ClickCalculate();
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(Edit2().text(), "25");
  EXPECT_EQ(ShownGrid()[1], (std::vector<QString>{"50", "   0.394", "   0.596"}));

  // With the count's box emptied by its own refusal, the default is back and Calculate asks.
  Enter(Edit2(), "4");
  EXPECT_EQ(TakeOneBoxText(), "The number of data should be greater than 4");
  Enter(Edit1(), "1");
  EXPECT_EQ(TakeOneBoxText(), "R-square should be less than 0.999");
  // The refused 4 was still stored after its own message. The later refusal of R-square finds no
  // count shown in the box to keep, so the default 10 replaces it.
  EXPECT_EQ(Form().BeltFields().NumberOfData, 10);
}

TEST_F(EntryTest, ARefusedNumberOfDataEmptiesItsBoxAndStaysStored) {
  // 4 is the largest count refused; 5 is accepted in the next test. Unlike a refused R-square,
  // which gives way to its default, each of these stays stored as typed.
  for (const auto& [text, stored] : {std::pair{"4", 4}, {"0", 0}, {"-7", -7}}) {
    SCOPED_TRACE(text);
    Calculate("0.5", "25");
    Enter(Edit2(), text);
    EXPECT_EQ(TakeOneBoxText(), "The number of data should be greater than 4");
    EXPECT_TRUE(Edit2().text().isEmpty());
    EXPECT_EQ(Edit1().text(), "0.5");
    EXPECT_EQ(Form().BeltFields().NumberOfData, stored);
    EXPECT_EQ(Form().BeltFields().RSquareValue, 0.5);
    EXPECT_EQ(ShownGrid(), ResetGridTexts());
    EXPECT_FALSE(Grid1().isEnabled());
  }
}

// The two conversions differ on blanks: a floating point text may have them on both sides, an
// integer text in front, while "12 " is refused in the next test. A plus sign is accepted by both,
// and 2147483647 is the largest 32-bit integer.
TEST_F(EntryTest, AcceptedValuesAreStoredWithoutAMessage) {
  for (const auto& [text, value] :
       {std::pair{"0.998", 0.998}, {"0.0011", 0.0011}, {"  0.5  ", 0.5}, {"+2.5e-1", 0.25}}) {
    Enter(Edit1(), text);
    EXPECT_EQ(Form().BeltFields().RSquareValue, value) << text;
  }
  for (const auto& [text, value] :
       {std::pair{"5", 5}, {"+12", 12}, {"  7", 7}, {"2147483647", 2147483647}}) {
    Enter(Edit2(), text);
    EXPECT_EQ(Form().BeltFields().NumberOfData, value) << text;
  }
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(EntryTest, ATextThatIsNoNumberShowsTheErrorBoxStoresNothingAndEmptiesItsBox) {
  // The expected texts wrap the echoed input in U+2068 and U+2069, a directional isolate. "0,5"
  // fails because the tests start with '.' as the separator. 1e400 has a message of its own for
  // being too large, whereas 2147483648, one past the largest 32-bit integer, is reported as no
  // valid integer.
  const struct {
    int box;
    const char* text;
    const char* message;
  } cases[] = {
      {1, "abc", "'\u2068abc\u2069' is not a valid floating point value."},
      {1, "1e400", "Floating point overflow."},
      {1, "0,5", "'\u20680,5\u2069' is not a valid floating point value."},
      {1, "", "'\u2068\u2069' is not a valid floating point value."},
      {2, "5.0", "'\u20685.0\u2069' is not a valid integer value."},
      {2, "12 ", "'\u206812 \u2069' is not a valid integer value."},
      {2, "2147483648", "'\u20682147483648\u2069' is not a valid integer value."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Calculate("0.5", "25");
    EntryBox& box = c.box == 1 ? Edit1() : Edit2();
    Enter(box, c.text);
    const std::vector<ShownBox> shown = TakeBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.message);
    // The critical icon tells a conversion error from a range refusal, whose box has no icon.
    EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(box.text().isEmpty());
    // A failed conversion stores nothing and restores no default, so both earlier values remain.
    // The results are gone all the same, since the edit itself resets them.
    EXPECT_EQ(Form().BeltFields().RSquareValue, 0.5);
    EXPECT_EQ(Form().BeltFields().NumberOfData, 25);
    EXPECT_EQ(ShownGrid(), ResetGridTexts());
    EXPECT_EQ(ShownPicture(), EmptyGraphPicture());
  }
}

// Where each character of a text stands on a line, laid out as a label whose direction follows
// its text: x before logical position i, for i from 0 to the text's length.
std::vector<qreal> CaretPositions(const QString& text) {
  QTextLayout layout(text, QApplication::font());
  QTextOption option;
  // The direction is set explicitly, since the layout has to start from the side that a label
  // following its text would choose.
  option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // The width is far beyond any message here, so the text stays on one line and that line can give
  // the position of each character.
  line.setLineWidth(1e6);
  layout.endLayout();
  std::vector<qreal> positions;
  // The end position is included, so a text of n characters gives n + 1 values and the last
  // character has a right edge to compare with.
  for (int i = 0; i <= text.size(); ++i) positions.push_back(line.cursorToX(i));
  return positions;
}

// A typed text that turns text around (a right-to-left override, Arabic letters) stays inside its
// quotes: the message begins at the left and its own words read left to right.
TEST_F(EntryTest, TheErrorBoxReadsLeftToRightWhateverTheTextHolds) {
  const QString suffix = QStringLiteral(" is not a valid floating point value.");
  const struct {
    QString typed;
    QString echoed;  // what the box keeps of it, as the message quotes it
  } cases[] = {
      {QStringLiteral("0.5 \u202Eabc"), QStringLiteral("0.5 \u202Eabc")},
      {QStringLiteral("\u0646\u0635\u0641"), QStringLiteral("\u0646\u0635\u0641")},
      {QStringLiteral("\u0646\u0635\u0641 0.5 \u202Bx"),
       QStringLiteral("\u0646\u0635\u0641 0.5 \u202Bx")},
      // An end of the quote's isolate in the text shows as such and ends nothing.
      {QStringLiteral("\u2069\u202Eabc"), QStringLiteral("\uFFFD\u202Eabc")},
      // A paragraph end is a line end, which the box does not keep.
      {QStringLiteral("\u2029\u202Eabc"), QString()},
      {QStringLiteral("x\u2029\u202Eabc"), QStringLiteral("x")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // Committed by an input method, which no platform's clipboard stands in the way of.
    TypeInto(Edit1(), QString());
    // The commit inserts at the caret, so the box was emptied first; otherwise the previous text
    // would be quoted along with this one.
    QInputMethodEvent commit;
    commit.setCommitString(c.typed);
    QApplication::sendEvent(&Edit1(), &commit);
    ClickMemo();
    const QString shown = TakeOneBoxText();
    EXPECT_EQ(shown, QStringLiteral("'\u2068") + c.echoed + QStringLiteral("\u2069'") + suffix);
    // The direction comes from the first strong character outside an isolate. Without the isolate
    // around the quoted text, a leading U+0646 would turn the whole message right to left.
    EXPECT_FALSE(shown.isRightToLeft());
    const std::vector<qreal> x = CaretPositions(shown);
    EXPECT_EQ(x.front(), *std::min_element(x.begin(), x.end())) << "the opening quote at the left";
    // The loop starts at the suffix's first character. With an empty echo the quotes and isolate
    // marks take indices 0 to 3, so i runs from 4 to 40 over the 37 characters of the suffix, and
    // the last step compares x[40] with x[41]. A direction leaking out of the quotes would make x
    // fall somewhere.
    for (auto i = static_cast<size_t>(shown.size() - suffix.size()); i < x.size() - 1; ++i) {
      EXPECT_LT(x[i], x[i + 1]) << "character " << i << " of the words after the quote";
    }
  }
}

// Calculate never shows the limits of a stored value beside a box whose text did not convert.
TEST_F(EntryTest, CalculateAfterATextThatIsNoNumberAsksForTheMissingData) {
  for (const auto& [box, text] : {std::pair{1, "0,7"}, {2, "twenty"}}) {
    SCOPED_TRACE(text);
    // Both values are valid and stored before the bad text is entered, so Calculate could run from
    // the store; the emptied box is what must stop it.
    Enter(Edit1(), "0.5");
    Enter(Edit2(), "25");
    Enter(box == 1 ? Edit1() : Edit2(), text);
    // The error belongs to leaving the box. It is taken here so that the box read after the click
    // is the one from Calculate.
    ASSERT_EQ(TakeBoxes().size(), 1u);
    ClickCalculate();
    EXPECT_EQ(TakeOneBoxText(), "Data missing. Please complete");
    EXPECT_EQ(ShownGrid(), ResetGridTexts());
    EXPECT_EQ(ShownPicture(), EmptyGraphPicture());
  }
}

TEST_F(EntryTest, ACharacterTypedAfterACalculationResetsTheResults) {
  for (int boxNumber : {1, 2}) {
    SCOPED_TRACE(boxNumber);
    // These values equal the defaults, so the final check on the stored values fails if the edited
    // text was already taken over.
    Calculate("0.9", "10");
    ASSERT_TRUE(Grid1().isEnabled());
    EntryBox& box = boxNumber == 1 ? Edit1() : Edit2();
    QTest::mouseClick(&box, Qt::LeftButton);
    // With the caret at the end, the key turns "0.9" into "0.95" or "10" into "105". Both are
    // acceptable values, so the reset comes from the edit and not from a refusal.
    PressKey(Qt::Key_End);
    PressKey(Qt::Key_5);
    // Stored values change only when the focus leaves the box.
    ExpectResetStateWithDefaultsStored();
  }
}

TEST_F(EntryTest, LeavingABoxWithoutAChangeKeepsTheResults) {
  Calculate("0.9", "10");
  const GridTexts results = ShownGrid();
  const QImage belt = ShownPicture();
  QTest::mouseClick(&Edit1(), Qt::LeftButton);
  // The first Tab goes from one box to the other and the second leaves that one too, so both are
  // left with their texts unchanged.
  PressKey(Qt::Key_Tab);
  PressKey(Qt::Key_Tab);
  EXPECT_EQ(ShownGrid(), results);
  EXPECT_TRUE(Grid1().isEnabled());
  EXPECT_EQ(ShownPicture(), belt);
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(EntryTest, EveryWayTheFocusLeavesABoxRunsItsExitOnce) {
  // Each way pairs an action with the name of the widget that has the focus afterwards. Shift+Tab
  // from the first box wraps round to the Calculate button.
  const struct {
    const char* way;
    std::function<void()> leave;
    const char* focusAfter;
  } cases[] = {
      {"Tab", [this] { PressKey(Qt::Key_Tab); }, "Edit2"},
      {"Shift+Tab", [this] { PressKey(Qt::Key_Tab, Qt::ShiftModifier); }, "Button1"},
      {"a click on the other box", [this] { QTest::mouseClick(&Edit2(), Qt::LeftButton); },
       "Edit2"},
      {"a click on Calculate", [this] { ClickCalculate(); }, "Button1"},
      {"a click into the memo", [this] { ClickMemo(); }, "Memo1"},
      {"a click on the other box of the inactive window, which then comes back",
       [this] {
         const OtherWindow other;
         // A failed ASSERT returns from this lambda only; the checks after the call still run.
         ASSERT_TRUE(other.active());
         QTest::mouseClick(&Edit2(), Qt::LeftButton);
         // At the click, not when the window is active again.
         EXPECT_EQ(Form().BeltFields().RSquareValue, 0.5);
         // The focus is looked up after the action, so the main window has to be active again by
         // then.
         Activate(Form());
       },
       "Edit2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    Enter(Edit1(), "0.9");
    Enter(Edit2(), "10");
    // The text is typed but not left, so the exit under test is the one that has to store it.
    TypeInto(Edit1(), "0.5");
    // The spy is created after the setup, so the exits caused by Enter are not counted.
    QSignalSpy exits(&Edit1(), &EntryBox::Exit);
    c.leave();
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(Form().BeltFields().RSquareValue, 0.5);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focusAfter);
    // Running the event loop briefly lets a queued second exit arrive before the count is checked
    // again.
    QTest::qWait(1);
    EXPECT_EQ(exits.count(), 1) << "the exit ran again";
  }
}

TEST_F(EntryTest, AClickOnCalculateInAnInactiveWindowCalculatesFromTheTypedValue) {
  // The limits for 0.5 are recorded first and then replaced by those for 0.9, so the final
  // comparison cannot succeed on texts left over from before the click.
  Calculate("0.5", "10");
  const GridTexts limitsOfHalf = ShownGrid();
  Calculate("0.9", "10");
  ASSERT_NE(ShownGrid(), limitsOfHalf);

  TypeInto(Edit1(), "0.5");
  const OtherWindow other;
  ASSERT_TRUE(other.active());
  // One click on the inactive window has to do both steps in order: store the typed 0.5, then
  // calculate from it.
  QTest::mouseClick(&Button1(), Qt::LeftButton);
  EXPECT_EQ(Form().BeltFields().RSquareValue, 0.5);
  EXPECT_EQ(ShownGrid(), limitsOfHalf);
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(EntryTest, ARefusalTakenOverByAClickIntoTheInactiveWindowShowsItsBox) {
  Enter(Edit2(), "10");
  // "2" converts but lies above the upper limit, so it leads to the range message and not to a
  // conversion error.
  TypeInto(Edit1(), "2");
  {
    const OtherWindow other;
    ASSERT_TRUE(other.active());
    QTest::mouseClick(&Edit2(), Qt::LeftButton);
    // The box is taken while the other window still exists, which shows that the refusal comes
    // with the click and does not wait for the main window to be activated.
    EXPECT_EQ(TakeOneBoxText(), "R-square should be less than 0.999");
  }
  EXPECT_TRUE(Edit1().text().isEmpty());
  EXPECT_EQ(Form().BeltFields().RSquareValue, 0.9);
}

TEST_F(EntryTest, TheWindowLosingTheFocusIsNoExit) {
  // A text that does not convert makes a wrongly run exit visible twice, in the spy's count and as
  // an error box.
  TypeInto(Edit1(), "abc");
  QSignalSpy exits(&Edit1(), &EntryBox::Exit);
  {
    const OtherWindow other;
    ASSERT_TRUE(other.active());
    // The wait gives an exit delayed by the loss of activation time to arrive.
    QTest::qWait(20);
  }
  Activate(Form());
  ASSERT_EQ(QApplication::focusWidget(), &Edit1());
  EXPECT_EQ(exits.count(), 0);
  EXPECT_TRUE(TakeBoxes().empty());

  // The edit is still pending after the window comes back, so a real exit converts it now and
  // reports it once.
  PressKey(Qt::Key_Tab);
  EXPECT_EQ(exits.count(), 1);
  EXPECT_EQ(TakeOneBoxText(), "'\u2068abc\u2069' is not a valid floating point value.");
}

TEST_F(EntryTest, ACommaSeparatorIsUsedAndFallsBackToAPoint) {
  Form().Separator() = DecimalSeparator(',');
  Enter(Edit1(), "0,5");
  EXPECT_EQ(Form().BeltFields().RSquareValue, 0.5);
  EXPECT_EQ(Form().Separator().Mark(), ',');
  // "0.25" does not convert with ',' and is read with '.' instead, which also changes the window's
  // mark. From then on "0,5", accepted a moment ago, is an error, and the stored value stays 0.25.
  Enter(Edit1(), "0.25");
  EXPECT_EQ(Form().BeltFields().RSquareValue, 0.25);
  EXPECT_EQ(Form().Separator().Mark(), '.');
  Enter(Edit1(), "0,5");
  EXPECT_EQ(TakeOneBoxText(), "'\u20680,5\u2069' is not a valid floating point value.");
  EXPECT_EQ(Form().BeltFields().RSquareValue, 0.25);
  EXPECT_TRUE(Edit1().text().isEmpty());
}

TEST_F(EntryTest, AChangeOfTheRegionalSettingsReadsTheSeparatorAgain) {
  {
    // The mark set here lasts for this block, so it is gone before the next one is set. The
    // window's separator is not assigned directly as in the test above; it has to follow the
    // settings.
    const RegionalDecimalMark comma(',');
    if (!comma.Available()) GTEST_SKIP() << "no regional settings with a decimal comma";
    EXPECT_EQ(Form().Separator().Mark(), ',');
    Enter(Edit1(), "0,75");
    EXPECT_EQ(Form().BeltFields().RSquareValue, 0.75);
  }
  {
    const RegionalDecimalMark fullStop('.');
    ASSERT_TRUE(fullStop.Available());
    EXPECT_EQ(Form().Separator().Mark(), '.');
  }
}

}  // namespace
}  // namespace rsq::app::uitest
