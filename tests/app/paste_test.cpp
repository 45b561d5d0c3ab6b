// Pasting into the boxes: a paste keeps its text before the first line break or NUL, as
// single-line fields do, and what it leaves is taken over as if typed. Nothing is cut for length;
// only the message about a long text quotes less of it.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "app/entry_box.h"
#include "runtime/decimal_separator.h"
#include "stats/belt.h"
#include "support/belts.h"
#include "window_test.h"

namespace rsq::app::uitest {
namespace {

using EntryTest = WindowTest;

class PasteTest : public WindowTest {
 protected:
  // Ctrl+V over the box's whole text, the focus left in the box.
  void Paste(EntryBox& box, const QString& text) {
    QApplication::clipboard()->setText(text);
    TypeInto(box, QString());
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
  }

  // The 50 % row of the grid after Calculate, as the limits of these inputs give it.
  static std::vector<QString> FiftyPercentRow(double rSquare, int32_t numberOfData,
                                              char separator) {
    const Belt belt = testing_support::ComputedBelt(rSquare, numberOfData);
    return {"50", QString::fromStdString(FormatLimit(belt.BeltTable.LowerRSquare[1], separator)),
            QString::fromStdString(FormatLimit(belt.BeltTable.UpperRSquare[1], separator))};
  }
};

// "0.5" followed by zeros up to 40,000 characters with "e-1" at the end: 0.05 as a whole, 0.5 if
// the paste were cut at Qt's usual 32,767 characters.
QString LongPaste() {
  return QStringLiteral("0.5") + QString(40000 - 6, QLatin1Char('0')) + QStringLiteral("e-1");
}

TEST_F(PasteTest, APasteKeepsItsFirstLineAndIsTakenOverAsIfTyped) {
  if (!ClipboardAvailable()) GTEST_SKIP() << kNoClipboard;
  const struct {
    int box;
    char separator;
    QString pasted;
    QString kept;
    std::optional<double> value;  // none: refused with the message
    const char* message;
  } cases[] = {
      {1, '.', "0.5\n", "0.5", 0.5, nullptr},
      {1, '.', "0.5\r\n", "0.5", 0.5, nullptr},
      {1, '.', "0.5\r", "0.5", 0.5, nullptr},
      {1, ',', "0,5\n", "0,5", 0.5, nullptr},
      {2, '.', "25\n", "25", 25, nullptr},
      {1, '.', "0.5\n0.7", "0.5", 0.5, nullptr},
      {1, '.', QString::fromLatin1("0.5\0abc", 7), "0.5", 0.5, nullptr},
      // Every other line end Unicode knows: VT, FF, NEL, LINE and PARAGRAPH SEPARATOR.
      {1, '.', "0.5\v0.7", "0.5", 0.5, nullptr},
      {1, '.', "0.5\f0.7", "0.5", 0.5, nullptr},
      {1, '.', "0.5\u00850.7", "0.5", 0.5, nullptr},
      {1, '.', "0.5\u20280.7", "0.5", 0.5, nullptr},
      {2, '.', "25\u202930", "25", 25, nullptr},
      {1, '.', "0.5\t", "0.5\t", std::nullopt,
       "'\u20680.5\t\u2069' is not a valid floating point value."},
      {2, '.', "25\t\n", "25\t", std::nullopt, "'\u206825\t\u2069' is not a valid integer value."},
      {1, '.', LongPaste(), LongPaste(), 0.05, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "box " << c.box << ", '" << c.separator << "', "
                                    << c.pasted.left(20).toStdString());
    Form().Separator() = DecimalSeparator('.');
    Calculate("0.9", "10");
    Form().Separator() = DecimalSeparator(c.separator);
    EntryBox& box = c.box == 1 ? Edit1() : Edit2();
    Paste(box, c.pasted);
    EXPECT_EQ(box.text(), c.kept);
    PressKey(Qt::Key_Tab);
    if (!c.value) {
      EXPECT_EQ(TakeOneBoxText(), c.message);
      EXPECT_TRUE(box.text().isEmpty());
      continue;
    }
    EXPECT_TRUE(TakeBoxes().empty());
    ClickCalculate();
    EXPECT_TRUE(TakeBoxes().empty());
    const double rSquare = c.box == 1 ? *c.value : 0.9;
    const int32_t numberOfData = c.box == 2 ? static_cast<int32_t>(*c.value) : 10;
    EXPECT_EQ(ShownGrid()[1], FiftyPercentRow(rSquare, numberOfData, c.separator));
  }
}

// A pasted megabyte is kept whole, and its message quotes its start and its end around an
// ellipsis, a message of the usual size.
TEST_F(PasteTest, TheMessageOfAPastedMegabyteIsOfTheUsualSize) {
  if (!ClipboardAvailable()) GTEST_SKIP() << kNoClipboard;
  const QString pasted = QStringLiteral("0.5") + QString(1 << 20, QLatin1Char('x')) + "end";
  Paste(Edit1(), pasted);
  EXPECT_EQ(Edit1().text(), pasted);
  PressKey(Qt::Key_Tab);
  EXPECT_EQ(TakeOneBoxText(),
            QStringLiteral("'\u20680.5") + QString(47, QLatin1Char('x')) +
                QStringLiteral("\u2026") + QString(46, QLatin1Char('x')) +
                QStringLiteral("end\u2069' is not a valid floating point value."));
}

// The text around the cursor stays: only the pasted text is cut at its line break.
TEST_F(PasteTest, TheTextBesideThePasteStays) {
  if (!ClipboardAvailable()) GTEST_SKIP() << kNoClipboard;
  Paste(Edit1(), "05");
  QTest::keyClick(&Edit1(), Qt::Key_Home);
  QTest::keyClick(&Edit1(), Qt::Key_Right);
  QApplication::clipboard()->setText(".\n7");
  QTest::keyClick(&Edit1(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Edit1().text(), "0.5");
  EXPECT_EQ(Edit1().cursorPosition(), 2);
}

// A text dropped on a box without the focus is cut as a paste is and taken over when the focus
// leaves the box, so Calculate shows the limits of what the box shows; also when it was dropped
// while another window was active.
TEST_F(PasteTest, ADroppedTextIsCutAndTakenOver) {
  for (const bool fromAnotherWindow : {false, true}) {
    SCOPED_TRACE(fromAnotherWindow ? "dropped into the inactive window" : "into the active one");
    Calculate("0.5", "25");
    ASSERT_EQ(QApplication::focusWidget(), &Button1());
    std::optional<OtherWindow> other;
    if (fromAnotherWindow) {
      ASSERT_TRUE(other.emplace().active());
    }
    // Beyond the end of the box's text.
    EXPECT_TRUE(DropText(Edit1(), QPoint(Edit1().width() - 3, Edit1().height() / 2), "1\r\n"));
    EXPECT_EQ(Edit1().text(), "0.51");
    QTest::mouseClick(&Button1(), Qt::LeftButton);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(ShownGrid()[1], FiftyPercentRow(0.51, 25, '.'));
  }
}

// What an input method commits passes the same cut, on every platform.
TEST_F(EntryTest, AnInputMethodsTextKeepsItsFirstLine) {
  TypeInto(Edit1(), QString());
  QInputMethodEvent commit;
  commit.setCommitString("0.25\r\nnext row");
  QApplication::sendEvent(&Edit1(), &commit);
  EXPECT_EQ(Edit1().text(), "0.25");
}

}  // namespace
}  // namespace rsq::app::uitest
