// A random session on the whole program: typing, pasting and dropping of every kind into both
// boxes, Tab and Shift+Tab, clicks on every control of both windows, Enter, Escape and Space,
// close requests, resizes. After every event it checks what the window promises: every box shows an
// allowed text, an edit leaves the reset state, the stored values follow a small model of the
// take-over rules, the program ends only by Finish or by closing the closing window, and, above
// all, the limits Calculate shows are those of the numbers the two boxes show, worked out here
// from the boxes' texts alone, whatever the model says.
//
// Bounded by a count of events, so a run covers the same on every machine: RSQ_MONKEY_EVENTS
// (10000 unless set). RSQ_MONKEY_SEED picks the seed (one is drawn and printed otherwise); a seed
// with its event count replays a run exactly. A failure prints the seed and the event trail.

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/entry_box.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/graph_view.h"
#include "app/results_grid.h"
#include "modal_box_watcher.h"
#include "runtime/decimal_separator.h"
#include "runtime/errors.h"
#include "runtime/text_to_number.h"
#include "stats/belt.h"
#include "stats/confidence_levels.h"
#include "stats/number_entry.h"
#include "support/belts.h"
#include "window_driver.h"
#include "window_test.h"

namespace rsq::app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStillRunning = 99;

constexpr long kDefaultEvents = 10000;

long EnvironmentNumber(const char* name, long fallback) {
  bool ok = false;
  const long value = qEnvironmentVariableIntValue(name, &ok);
  return ok ? value : fallback;
}

// The number a box shows, as its reader takes it: blanks around it, an optional sign, for
// R-square a full stop or a comma as the decimal mark and an optional exponent. Read with the
// standard library, not with the program's own conversions.
template <typename Number>
std::optional<Number> ShownNumber(QString text) {
  text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
  if (text.startsWith(QLatin1Char('+'))) text.remove(0, 1);
  const std::string digits = text.toStdString();
  Number value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// A text for the trail, its control characters written as \n, \r, \t and \0.
std::string Escaped(const QString& text) {
  std::string escaped;
  for (const char c : text.toStdString()) {
    switch (c) {
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\0':
        escaped += "\\0";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Every text a box of the program may show.
bool AllowedBoxText(const std::string& text) {
  static const std::regex conversion(
      "'\u2068.*\u2069' is not a valid (floating point|integer) value\\.", std::regex::extended);
  if (std::regex_match(text, conversion)) return true;
  static const std::vector<std::string> fixed = {
      "Data missing. Please complete",       std::string(kRSquareTooLargeMessage),
      std::string(kRSquareTooSmallMessage),  std::string(kTooFewDataMessage),
      ErrorBoxText(EOverflow().Message()),   ErrorBoxText(EInvalidOp().Message()),
      ErrorBoxText(EZeroDivide().Message()), ErrorBoxText(EIntOverflow().Message()),
  };
  for (const std::string& allowed : fixed) {
    if (text == allowed) return true;
  }
  return false;
}

// The texts of the boxes, each one that a box may show.
std::vector<std::string> AllowedTexts(const std::vector<uitest::ShownBox>& shown) {
  std::vector<std::string> texts;
  for (const uitest::ShownBox& box : shown) {
    texts.push_back(box.text.toStdString());
    EXPECT_TRUE(AllowedBoxText(texts.back())) << "a box no action may show: " << texts.back();
  }
  return texts;
}

// What must be stored, from the take-over rules alone.
struct Model {
  double rSquare = kDefaultRSquareValue;
  int32_t numberOfData = kDefaultNumberOfData;
  // A box's text was typed and not yet taken over.
  bool untaken[2] = {false, false};
  bool emptiedByExit[2] = {false, false};
  QString text[2];
  QString textBefore[2];
};

class RandomSession : private uitest::MainWindowDriver {
 public:
  explicit RandomSession(uint64_t seed) : random_(seed) {}

  void Run(long eventLimit) {
    const Clock::time_point start = Clock::now();
    Start();
    while (events_ < eventLimit) {
      ++events_;
      OneEvent();
      CheckAfterEvent();
      if (::testing::Test::HasFailure()) break;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf(
        "random session: %ld events in %.1f s, %.0f events per second, %d program runs, "
        "%ld message boxes\n",
        events_, seconds, static_cast<double>(events_) / seconds, runs_, boxes_.ShownInAll());
    program_.reset();
    boxes_.Take();
  }

  long Events() const { return events_; }

  void PrintTrail() const {
    std::cout << "event trail (" << trail_.size() << " events):\n";
    for (size_t i = 0; i < trail_.size(); ++i)
      std::cout << "  " << i + 1 << ' ' << trail_[i] << '\n';
  }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(int percent) { return Uniform(1, 100) <= percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Uniform(0, static_cast<int>(items.size()) - 1))];
  }

  void Start() {
    program_.reset();
    program_ = std::make_unique<TApplication>();
    program_->CreateForm(Form1);
    program_->CreateForm(Form2);
    ++runs_;
    model_ = Model{};
    // A third of the runs with the decimal comma a German desktop gives.
    Form1->Separator() = DecimalSeparator(Chance(33) ? ',' : '.');
    trail_.push_back(std::string("start, separator '") + Form1->Separator().Mark() + "'");
    Watch(Edit(0), 0);
    Watch(Edit(1), 1);
    QObject::connect(&Button1(), &QPushButton::clicked, [this] { OnCalculate(); });
    Form1->show();
    Activate(Form1);
    resetGrid_ = ShownGrid();
  }

  TForm1& Form() const override { return *Form1; }
  EntryBox& Edit(int box) const { return box == 0 ? Edit1() : Edit2(); }

  void Watch(EntryBox& box, int index) {
    // Connected after the window's own handlers, so these run once those have.
    QObject::connect(&box, &EntryBox::textChanged, [this, index, &box](const QString& text) {
      model_.textBefore[index] = model_.text[index];
      model_.text[index] = text;
      model_.untaken[index] = true;
      // Exit runs once the focus has moved on: a box emptied without the focus was emptied by it.
      model_.emptiedByExit[index] = text.isEmpty() && QApplication::focusWidget() != &box;
      EXPECT_EQ(ShownGrid(), resetGrid_) << "an edit leaves the reset grid";
      EXPECT_FALSE(Grid1().isEnabled());
      EXPECT_FALSE(Image1().isEnabled());
    });
    QObject::connect(&box, &EntryBox::Exit, [this, index] { OnExit(index); });
  }

  void OnExit(int index) {
    const std::vector<uitest::ShownBox> shown = boxes_.Take();
    const std::string name = index == 0 ? "R-square" : "number of data";
    trail_.push_back("  exit of the " + name + " box");
    // A refusal or a text that did not convert has emptied the box; what was taken over is the
    // text before.
    const std::string taken =
        (model_.emptiedByExit[index] ? model_.textBefore[index] : model_.text[index]).toStdString();
    model_.emptiedByExit[index] = false;
    std::vector<std::string> expected;
    try {
      if (index == 0) {
        // With the separator as the window's own conversion has left it.
        DecimalSeparator separator = Form1->Separator();
        const double value = StringToFloat(taken, separator);
        model_.rSquare = value;
        if (const auto refusal = RSquareRefusal(value)) {
          expected.emplace_back(*refusal);
          model_.rSquare = kDefaultRSquareValue;
          // The count its box shows stays in force.
          model_.numberOfData = AcceptedNumberOfData(Edit(1).Text()).value_or(kDefaultNumberOfData);
        }
      } else {
        model_.numberOfData = TextToInt(taken);
        if (const auto refusal = NumberOfDataRefusal(model_.numberOfData)) {
          expected.emplace_back(*refusal);
        }
      }
    } catch (const Exception& error) {
      expected.push_back(ErrorBoxText(error.Message()));
    }
    const std::vector<std::string> texts = AllowedTexts(shown);
    EXPECT_EQ(texts, expected) << "taking over '" << taken << "' into the " << name << " box";
    if (!expected.empty()) {
      EXPECT_TRUE(Edit(index).text().isEmpty()) << "a refused value or no number empties its box";
    }
    model_.untaken[index] = false;
    separatorAtCalculate_ = Form1->Separator().Mark();
  }

  void OnCalculate() {
    const std::vector<uitest::ShownBox> shown = boxes_.Take();
    trail_.push_back("  Calculate");
    const std::vector<std::string> texts = AllowedTexts(shown);
    if (Edit(0).text().isEmpty() || Edit(1).text().isEmpty()) {
      EXPECT_EQ(texts, std::vector<std::string>{"Data missing. Please complete"});
      return;
    }
    EXPECT_FALSE(model_.untaken[0] || model_.untaken[1])
        << "Calculate used a stored value while its box shows a text not taken over";
    Belt belt = testing_support::BeltInputs(model_.rSquare, model_.numberOfData);
    try {
      PrepareBelt(belt);
      for (int i = 1; i <= kLevelCount; ++i) ComputeLevel(belt, i);
    } catch (const Exception& error) {
      EXPECT_EQ(texts, std::vector<std::string>{ErrorBoxText(error.Message())});
      return;
    }
    EXPECT_TRUE(texts.empty()) << (texts.empty() ? "" : texts.front());
    CheckLimitsOfShownNumbers();
  }

  // The user's promise: the grid shows the limits of the numbers the two boxes show.
  void CheckLimitsOfShownNumbers() {
    const QString rSquareText = Edit(0).text();
    const QString countText = Edit(1).text();
    const std::optional<double> rSquare = ShownNumber<double>(rSquareText);
    const std::optional<int32_t> count = ShownNumber<int32_t>(countText);
    if (!rSquare || !count) {
      ADD_FAILURE() << "limits shown beside boxes that show no number: '"
                    << rSquareText.toStdString() << "', '" << countText.toStdString() << "'";
      return;
    }
    const Belt belt = testing_support::ComputedBelt(*rSquare, *count);
    const ResultsGrid& grid = Grid1();
    // The limits are written with the separator Calculate began with; drawing the graph after
    // them may have switched it.
    for (int i = 1; i <= kLevelCount; ++i) {
      EXPECT_EQ(grid.Cell(1, i).toStdString(),
                FormatLimit(belt.BeltTable.LowerRSquare[i], separatorAtCalculate_))
          << "lower limit " << i << " beside the boxes '" << rSquareText.toStdString() << "' and '"
          << countText.toStdString() << "'";
      EXPECT_EQ(grid.Cell(2, i).toStdString(),
                FormatLimit(belt.BeltTable.UpperRSquare[i], separatorAtCalculate_))
          << "upper limit " << i << " beside the boxes '" << rSquareText.toStdString() << "' and '"
          << countText.toStdString() << "'";
    }
  }

  // ---- the events -----------------------------------------------------------------------

  QString RandomText() {
    static const std::vector<QString> boundaries = {
        "0.001", "0.0011", "0.998", "0.9981", "4", "5", "2147483647", "2147483648", "0,5", "0.5",
        "0,25", "1e-2", "2.5e-1", "1e400", "1e-400", "-3", "", "  ", " 7", "12 ", "abc", "0.5x",
        "ä", "０.５", "٠٫٥", "∞", "NaN", "+12", "1,5e-1",
        // Copied from a spreadsheet, or with more than one line.
        "0.5\n", "0,5\r\n", "25\r", "0.5\n0.7", "7\t", QString::fromLatin1("0.5\0x", 5)};
    switch (Uniform(0, 4)) {
      case 0:
        return Pick(boundaries);
      case 1: {
        const double value = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
        QString text = QString::number(value, 'f', Uniform(1, 6));
        if (Chance(40)) text.replace('.', ',');
        return text;
      }
      case 2:
        return QString::number(Uniform(-10, 5000));
      case 3: {
        QString text;
        const int length = Uniform(1, 6);
        for (int i = 0; i < length; ++i) text += QChar(Uniform(0x20, 0x7e));
        return text;
      }
      default: {
        // A long paste.
        QString text;
        const int length = Uniform(50, 400);
        for (int i = 0; i < length; ++i) text += QChar(Chance(80) ? '0' + Uniform(0, 9) : '.');
        return text;
      }
    }
  }

  static void Activate(QWidget* window) {
    window->activateWindow();
    EXPECT_TRUE(uitest::WaitForWindowActive(window)) << "the window comes up active";
  }

  // A click as the window system delivers it: the window it lands in becomes active.
  void Click(QWidget* widget, const std::string& what) {
    const QPoint point(Uniform(0, std::max(0, widget->width() - 1)),
                       Uniform(0, std::max(0, widget->height() - 1)));
    trail_.push_back("click " + what + " at " + std::to_string(point.x()) + "," +
                     std::to_string(point.y()));
    QWidget* window = widget->window();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
    if (window->isVisible() && !window->isActiveWindow()) Activate(window);
  }

  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers, const std::string& what) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) {
      trail_.push_back("activate the main window");
      Activate(Form1);
      return;
    }
    trail_.push_back("key " + what + " to " + target->objectName().toStdString());
    // Enter and Space press a focused button, and Finish ends the program.
    if ((key == Qt::Key_Return || key == Qt::Key_Space) && target->objectName() == "FinishButton") {
      mayEnd_ = true;
    }
    QTest::keyClick(target, key, modifiers);
  }

  void TypeIntoBox() {
    const int index = Uniform(0, 1);
    EntryBox& box = Edit(index);
    Click(&box, box.objectName().toStdString());
    if (QApplication::focusWidget() != &box) return;  // a box came up and the focus moved on
    if (Chance(70)) QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    const QString text = RandomText();
    trail_.push_back("  type '" + Escaped(text) + "'");
    const bool typable = std::all_of(text.begin(), text.end(), [](QChar c) {
      return c.unicode() >= 0x20 && c.unicode() < 0x7f;
    });
    if (typable && text.size() < 30) {
      QTest::keyClicks(&box, text);
    } else {
      QApplication::clipboard()->setText(text);
      QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    }
  }

  // A text dragged from elsewhere and dropped somewhere on a box.
  void DropOnABox() {
    EntryBox& box = Edit(Uniform(0, 1));
    const QString text = RandomText();
    const QPoint point(Uniform(0, box.width() - 1), Uniform(0, box.height() - 1));
    trail_.push_back("drop '" + Escaped(text) + "' on " + box.objectName().toStdString() + " at " +
                     std::to_string(point.x()) + "," + std::to_string(point.y()));
    uitest::DropText(box, point, text);
  }

  void ClickAnyControl(QWidget* window, const std::string& windowName) {
    std::vector<QWidget*> controls;
    for (QWidget* child : window->findChildren<QWidget*>()) {
      if (child->isVisible() && child->objectName() != "FinishButton") controls.push_back(child);
    }
    if (controls.empty()) return;
    QWidget* control = Pick(controls);
    Click(control, windowName + ":" + control->metaObject()->className() + ":" +
                       control->objectName().toStdString());
  }

  void RequestClose(QWidget* window, const std::string& what) {
    trail_.push_back("close request on " + what);
    QCloseEvent request;
    QCoreApplication::sendEvent(window->windowHandle(), &request);
  }

  void OneEvent() {
    mayEnd_ = false;
    separatorAtCalculate_ = Form1->Separator().Mark();
    const int kind = Uniform(1, 100);
    if (kind <= 35) {
      TypeIntoBox();
    } else if (kind <= 45) {
      Key(Qt::Key_Tab, Qt::NoModifier, "Tab");
    } else if (kind <= 52) {
      Key(Qt::Key_Tab, Qt::ShiftModifier, "Shift+Tab");
    } else if (kind <= 62) {
      ClickAnyControl(Form1, "main");
    } else if (kind <= 72) {
      Click(&Button1(), "Calculate");
    } else if (kind <= 75) {
      Key(Qt::Key_Return, Qt::NoModifier, "Enter");
    } else if (kind <= 78) {
      Key(Qt::Key_Escape, Qt::NoModifier, "Escape");
    } else if (kind <= 84) {
      Key(Qt::Key_Space, Qt::NoModifier, "Space");
    } else if (kind <= 88) {
      RequestClose(Form1, "the main window");
    } else if (kind <= 92) {
      if (Form2->isVisible()) ClickAnyControl(Form2, "closing");
    } else if (kind <= 93) {
      if (Form2->isVisible()) {
        mayEnd_ = true;
        Click(&uitest::Find<QPushButton>(*Form2, "FinishButton"), "Finish");
      }
    } else if (kind <= 94) {
      if (Form2->isVisible()) {
        mayEnd_ = true;
        RequestClose(Form2, "the closing window");
      }
    } else if (kind <= 97) {
      DropOnABox();
    } else {
      QWidget* window = Form2->isVisible() && Chance(30) ? static_cast<QWidget*>(Form2) : Form1;
      const QSize size(Uniform(100, 1400), Uniform(80, 1000));
      trail_.push_back("resize " + window->objectName().toStdString() + " to " +
                       std::to_string(size.width()) + "x" + std::to_string(size.height()));
      window->resize(size);
    }
  }

  void CheckAfterEvent() {
    for (const std::string& text : AllowedTexts(boxes_.Take())) {
      ADD_FAILURE() << "a box no take-over or Calculate explains: " << text;
    }
    EXPECT_EQ(Form1->BeltFields().RSquareValue, model_.rSquare) << "the stored R-square";
    EXPECT_EQ(Form1->BeltFields().NumberOfData, model_.numberOfData) << "the stored count";
    const bool ended = !Form1->isVisible() && !Form2->isVisible();
    if (!ended) {
      if (mayEnd_) ADD_FAILURE() << "the program goes on after a way that ends it";
      return;
    }
    if (!mayEnd_) {
      ADD_FAILURE() << "the program ended by a way that must not end it";
      return;
    }
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning); });
    giveUp.start(5000);
    EXPECT_EQ(QApplication::exec(), 0) << "the exit code";
    trail_.push_back("the program ended");
    Start();
  }

  std::mt19937_64 random_;
  std::unique_ptr<TApplication> program_;
  uitest::ModalBoxWatcher boxes_;
  Model model_;
  uitest::GridTexts resetGrid_;
  std::vector<std::string> trail_;
  long events_ = 0;
  int runs_ = 0;
  bool mayEnd_ = false;
  char separatorAtCalculate_ = '.';
};

TEST(RandomSessionTest, HoldsEveryPromiseOfTheWindows) {
  const uint64_t seed = static_cast<uint64_t>(
      EnvironmentNumber("RSQ_MONKEY_SEED", static_cast<long>(std::random_device()() & 0x7fffffff)));
  const long eventLimit = EnvironmentNumber("RSQ_MONKEY_EVENTS", kDefaultEvents);
  std::printf(
      "random session: seed %llu, %ld events (RSQ_MONKEY_SEED=%llu RSQ_MONKEY_EVENTS=%ld "
      "replays it)\n",
      static_cast<unsigned long long>(seed), eventLimit, static_cast<unsigned long long>(seed),
      eventLimit);
  // Out at once, so that a crash of the session still leaves its seed.
  std::fflush(stdout);
  // The offscreen platform says so at every raise and resize; thousands of lines would bury
  // a failure's trail.
  static QtMessageHandler previous = nullptr;
  previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support"))) {
          previous(type, context, message);
        }
      });
  RandomSession session(seed);
  session.Run(eventLimit);
  if (::testing::Test::HasFailure()) {
    std::printf("random session failed with seed %llu at event %ld\n",
                static_cast<unsigned long long>(seed), session.Events());
    session.PrintTrail();
  }
  qInstallMessageHandler(previous);
}

}  // namespace
}  // namespace rsq::app
