// The program's start and end: both windows created by the application object, the closing
// window offered on every request to close the main window, Finish and a close of the closing
// window ending the event loop with code 0, and the session's end ending it at once.

#include <QApplication>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/entry_box.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/graph_view.h"
#include "app/results_grid.h"
#include "app/window_common.h"
#include "modal_box_watcher.h"
#include "program_info.h"
#include "qt_text.h"
#include "support/build_folders.h"
#include "system_events.h"
#include "window_driver.h"
#include "window_test.h"  // readable QStrings in failure messages

namespace rsq::app {
namespace {

using namespace std::chrono_literals;

// What the event loop returns when nothing ended it before the test gave up waiting.
constexpr int kStillRunning = 99;

using uitest::Activate;
using uitest::Find;
using uitest::PressKeyOnFocus;

QImage IconImage(const QIcon& icon) { return icon.pixmap(32, 32).toImage(); }

class LifecycleTest : public testing::Test, protected uitest::MainWindowDriver {
 protected:
  TForm1& Form() const override { return *Form1; }

  void SetUp() override { Start(); }

  void TearDown() override {
    program_.reset();
    for (const uitest::ShownBox& box : boxes_.Take()) {
      ADD_FAILURE() << "a box the test did not expect: " << box.text.toStdString();
    }
  }

  // The program entry up to the event loop: the application object and both windows.
  void Start() {
    program_.reset();
    program_ = std::make_unique<TApplication>();
    program_->CreateForm(Form1);
    program_->CreateForm(Form2);
    // A full stop, whatever the machine's regional settings are.
    Form1->Separator() = DecimalSeparator('.');
  }

  // What Run does before it dispatches: the main window shown. The test then acts as its user.
  void StartAndShowMainWindow() {
    Start();
    uitest::ShowActive(*Form1);
  }

  // A request to close, delivered to the window as the window system delivers one (title-bar
  // button, Alt+F4, system menu). Returns whether the window agreed to close.
  static bool RequestClose(QWidget& window) {
    QCloseEvent request;
    QCoreApplication::sendEvent(window.windowHandle(), &request);
    return request.isAccepted();
  }

  // Runs the event loop until the program ends it or the time is up; returns its exit code, or
  // kStillRunning. Whatever was requested before runs on the loop's first pass, long before the
  // time is up.
  static int RunEventLoop(std::chrono::milliseconds giveUpAfter) {
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning); });
    giveUp.start(giveUpAfter);
    return QApplication::exec();
  }
  static int RunEventLoopBriefly() { return RunEventLoop(200ms); }
  static int RunEventLoopToItsEnd() { return RunEventLoop(5s); }

  static QPlainTextEdit& ClosingMemo() { return Find<QPlainTextEdit>(*Form2, "Memo1"); }
  static QPushButton& FinishButton() { return Find<QPushButton>(*Form2, "FinishButton"); }
  std::unique_ptr<TApplication> program_;
  uitest::ModalBoxWatcher boxes_;
};

TEST_F(LifecycleTest, RunShowsOnlyTheMainWindowAndBothWindowsCarryTheIcon) {
  EXPECT_FALSE(Form1->isVisible());
  EXPECT_FALSE(Form2->isVisible());
  bool mainShown = false;
  bool closingShown = true;
  QTimer::singleShot(0, [&] {
    mainShown = Form1->isVisible();
    closingShown = Form2->isVisible();
    TApplication::Terminate();
  });
  program_->Run();
  EXPECT_TRUE(mainShown);
  EXPECT_FALSE(closingShown) << "although its creation handler hides the main window";

  const QImage icon = IconImage(MainIcon());
  ASSERT_EQ(icon.size(), QSize(32, 32));
  EXPECT_EQ(IconImage(QApplication::windowIcon()), icon);
  EXPECT_EQ(IconImage(Form1->windowIcon()), icon);
  EXPECT_EQ(IconImage(Form2->windowIcon()), icon);
}

TEST_F(LifecycleTest, ACloseRequestKeepsTheMainWindowAsItWasAndOffersTheClosingWindow) {
  StartAndShowMainWindow();
  Calculate("0.9", "10");
  const uitest::GridTexts grid = ShownGrid();
  const QImage graph = Image1().Picture();
  ASSERT_EQ(Grid1().Cell(1, 1), "   0.839");

  EXPECT_FALSE(RequestClose(*Form1));

  EXPECT_TRUE(Form1->isVisible());
  EXPECT_EQ(ShownGrid(), grid);
  EXPECT_EQ(Image1().Picture(), graph);
  EXPECT_EQ(Edit1().text(), "0.9");
  ASSERT_TRUE(Form2->isVisible());
  EXPECT_TRUE(uitest::WaitForWindowActive(Form2));
  EXPECT_EQ(QApplication::focusWidget(), &ClosingMemo());
  EXPECT_FALSE(Form2->isModal());
  EXPECT_EQ(RunEventLoopBriefly(), kStillRunning);
}

TEST_F(LifecycleTest, ASecondCloseRequestBringsTheClosingWindowBackWithoutShowingItAgain) {
  StartAndShowMainWindow();
  // The show handler makes the button visible: hiding it shows whether the handler ran.
  FinishButton().hide();
  RequestClose(*Form1);
  EXPECT_TRUE(FinishButton().isVisible()) << "the show handler runs on the first close request";

  Activate(*Form1);
  FinishButton().hide();
  EXPECT_FALSE(RequestClose(*Form1));
  EXPECT_TRUE(uitest::WaitForWindowActive(Form2));
  EXPECT_EQ(QApplication::focusWidget(), &ClosingMemo());
  EXPECT_FALSE(FinishButton().isVisible()) << "the show handler ran a second time";
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_EQ(RunEventLoopBriefly(), kStillRunning);
}

TEST_F(LifecycleTest, TheMainWindowWorksOnWhileTheClosingWindowIsShown) {
  StartAndShowMainWindow();
  RequestClose(*Form1);
  ASSERT_TRUE(uitest::WaitForWindowActive(Form2));

  Activate(*Form1);
  Calculate("0.5", "20");
  EXPECT_EQ(Grid1().Cell(1, 1), "   0.379");
  EXPECT_EQ(Grid1().Cell(2, 1), "   0.608");
  EXPECT_EQ(Grid1().Cell(1, 7), "   0.007");
  EXPECT_EQ(Grid1().Cell(2, 7), "   0.870");
  EXPECT_TRUE(Form2->isVisible());
  EXPECT_EQ(RunEventLoopBriefly(), kStillRunning);
}

TEST_F(LifecycleTest, FinishAndEveryCloseOfTheClosingWindowEndTheProgramWithCodeZero) {
  const struct {
    const char* way;
    std::function<void()> act;
  } ways[] = {
      {"a click on Finish", [] { QTest::mouseClick(&FinishButton(), Qt::LeftButton); }},
      {"Space on the focused Finish",
       [] {
         PressKeyOnFocus(Qt::Key_Tab);
         PressKeyOnFocus(Qt::Key_Space);
       }},
      {"Enter on the focused Finish",
       [] {
         PressKeyOnFocus(Qt::Key_Tab);
         PressKeyOnFocus(Qt::Key_Return);
       }},
      {"a close request on the closing window", [] { EXPECT_TRUE(RequestClose(*Form2)); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    StartAndShowMainWindow();
    RequestClose(*Form1);
    ASSERT_TRUE(uitest::WaitForWindowActive(Form2));

    way.act();
    // Both windows are gone at once, before the event loop takes the request.
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(RunEventLoopToItsEnd(), 0);
  }
}

TEST_F(LifecycleTest, EscapeNeverPressesFinishAndEnterInTheMemoStartsANewLine) {
  StartAndShowMainWindow();
  RequestClose(*Form1);
  ASSERT_TRUE(uitest::WaitForWindowActive(Form2));
  ASSERT_EQ(QApplication::focusWidget(), &ClosingMemo());
  const QString note = ClosingMemo().toPlainText();

  PressKeyOnFocus(Qt::Key_Escape);
  PressKeyOnFocus(Qt::Key_Return);
  QTest::keyClicks(&ClosingMemo(), QStringLiteral("ok"));
  EXPECT_EQ(ClosingMemo().toPlainText().size(), note.size() + 3);
  EXPECT_EQ(ClosingMemo().toPlainText().count(QLatin1Char('\n')),
            note.count(QLatin1Char('\n')) + 1);

  PressKeyOnFocus(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), &FinishButton());
  PressKeyOnFocus(Qt::Key_Escape);

  EXPECT_TRUE(Form1->isVisible());
  EXPECT_TRUE(Form2->isVisible());
  EXPECT_EQ(RunEventLoopBriefly(), kStillRunning);
}

TEST_F(LifecycleTest, TheFinishButtonKeepsItsGapsToTheLowerRightCornerOnEveryResize) {
  ASSERT_EQ(Form2->logicalDpiY(), 96) << "the layout's pixels hold at 96 pixels per inch";
  StartAndShowMainWindow();
  RequestClose(*Form1);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
  const QSize sizes[] = {{268, 119}, {420, 300}, {150, 60}, {268, 119}};
  for (const QSize& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
    Form2->resize(size);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form2->size() == size; }));
    EXPECT_EQ(FinishButton().geometry(),
              QRect(size.width() - 5 - 57, size.height() - 2 - 20, 57, 20));
    EXPECT_EQ(ClosingMemo().geometry(), QRect(16, 8, 241, 81));
  }
}

TEST_F(LifecycleTest, TheClosingWindowAsLaidOut) {
  EXPECT_EQ(Form2->windowTitle(), "Close calculator");
  EXPECT_EQ(Form2->pos(), QPoint(653, 194));
  EXPECT_EQ(Form2->size(), QSize(268, 119)) << "the client area";
  EXPECT_EQ(Form2->font().pixelSize(), 11);
  const QStringList lines = ClosingMemo().toPlainText().split(QLatin1Char('\n'));
  // The addresses are the ones the build was configured with.
  EXPECT_EQ(lines, (QStringList{"", "Thank you for the using the R-square calculator", "",
                                "           " + ToQString(kProgramContactAddress),
                                "               " + ToQString(kProgramWebAddress)}));
  EXPECT_FALSE(ClosingMemo().isReadOnly());
  EXPECT_EQ(ClosingMemo().lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(FinishButton().text(), "Finish");
  EXPECT_FALSE(FinishButton().isDefault());
}

TEST_F(LifecycleTest, TheSessionsEndEndsTheProgramAtOnceWithoutAnyCloseHandler) {
  std::vector<uitest::SessionEnd> ends = uitest::SystemSessionEnds();
  // What Qt makes of the session manager's end (XSMP Die on X11).
  ends.push_back({"the session manager's end", [] {
                    QEvent quit(QEvent::Quit);
                    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
                  }});
  for (const auto& end : ends) {
    for (bool closingOffered : {false, true}) {
      SCOPED_TRACE(testing::Message() << end.name << (closingOffered ? ", closing offered" : ""));
      StartAndShowMainWindow();
      if (closingOffered) RequestClose(*Form1);

      end.send();
      EXPECT_EQ(RunEventLoopToItsEnd(), 0);
      // Neither close handler ran: the closing window is where it was, the main window shown.
      EXPECT_EQ(Form2->isVisible(), closingOffered);
      EXPECT_TRUE(Form1->isVisible());
    }
  }
}

// The colours of an image, row by row (an image read from a file also carries its colour space).
std::vector<QRgb> Pixels(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  std::vector<QRgb> pixels;
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) pixels.push_back(argb.pixel(x, y));
  }
  return pixels;
}

TEST(MainIconTest, TheEmbeddedIconAndTheWindowsResourceAreOneImageIn16Colours) {
  const QImage embedded = IconImage(MainIcon());
  ASSERT_EQ(embedded.size(), QSize(32, 32));
  const std::vector<QRgb> pixels = Pixels(embedded);
  EXPECT_LE(std::set<QRgb>(pixels.begin(), pixels.end()).size(), 16u);
  for (const char* file : {"mainicon.png", "mainicon.ico"}) {
    const QImage copy(QString::fromUtf8(rsq::test::IconFolder()) + '/' + QLatin1String(file));
    EXPECT_EQ(copy.size(), embedded.size()) << file;
    EXPECT_EQ(Pixels(copy), pixels) << file;
  }
}

}  // namespace
}  // namespace rsq::app
