// Every text of both windows reads at 4.5:1 or more against what it is drawn on, on a light and
// on a dark desktop: measured on the windows' pictures, not taken from their palettes. A palette
// that leaves a colour unset or transparent gives the light colours.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidgetItem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/colours.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/results_grid.h"
#include "window_test.h"

namespace rsq::app::uitest {
namespace {

// Colours as the eight-bit pictures show them, readable in failure messages.
std::string Drawn(const QColor& colour) { return colour.name(QColor::HexArgb).toStdString(); }

// A dark desktop's colours for the roles the windows paint with.
struct DarkColours {
  QColor text, disabledText, window, base, light, midlight, mid, dark, shadow, highlight;
};

QPalette DarkPalette(const DarkColours& colours) {
  // Window text, button, light, dark, mid, text, bright text, base, window.
  QPalette dark(colours.text, colours.window, colours.light, colours.dark, colours.mid,
                colours.text, colours.light, colours.base, colours.window);
  dark.setColor(QPalette::Midlight, colours.midlight);
  dark.setColor(QPalette::Shadow, colours.shadow);
  dark.setColor(QPalette::Highlight, colours.highlight);
  dark.setColor(QPalette::HighlightedText, colours.text);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(QPalette::Disabled, role, colours.disabledText);
  }
  dark.setColor(QPalette::Disabled, QPalette::Base, colours.window);
  return dark;
}

// The colours Qt takes from GTK's Adwaita theme in its dark variant (qt6-gtk-platformtheme with
// GTK_THEME=Adwaita:dark).
QPalette AdwaitaDark() {
  return DarkPalette({.text = QColor(240, 240, 240),
                      .disabledText = QColor(130, 130, 130),
                      .window = QColor(50, 50, 50),
                      .base = QColor(36, 36, 36),
                      .light = QColor(75, 75, 75),
                      .midlight = QColor(42, 42, 42),
                      .mid = QColor(38, 38, 38),
                      .dark = QColor(33, 33, 33),
                      .shadow = QColor(25, 25, 25),
                      .highlight = QColor(48, 140, 198)});
}

// A bluish dark theme whose selection is a light blue.
QPalette BlueDark() {
  return DarkPalette({.text = QColor(239, 240, 241),
                      .disabledText = QColor(110, 116, 122),
                      .window = QColor(49, 54, 59),
                      .base = QColor(35, 38, 41),
                      .light = QColor(70, 77, 84),
                      .midlight = QColor(60, 66, 72),
                      .mid = QColor(40, 44, 48),
                      .dark = QColor(30, 33, 36),
                      .shadow = QColor(18, 20, 21),
                      .highlight = QColor(61, 174, 233)});
}

QPalette With(QPalette palette, QPalette::ColorRole role, const QBrush& brush) {
  palette.setBrush(role, brush);
  return palette;
}

struct Desktop {
  const char* name;
  QPalette palette;
  bool lightColoursExpected;  // the palette's own, or the light ones it falls back to
};

void PrintTo(const Desktop& desktop, std::ostream* out) { *out << desktop.name; }

std::vector<Desktop> Desktops() {
  const QColor transparent(0, 0, 0, 0);
  return {
      {"Light", LightColours(), true},
      {"AdwaitaDark", AdwaitaDark(), false},
      {"BlueDark", BlueDark(), false},
      {"DarkWithTransparentWindow", With(AdwaitaDark(), QPalette::Window, transparent), true},
      {"DarkWithHalfTransparentBase", With(AdwaitaDark(), QPalette::Base, QColor(36, 36, 36, 128)),
       true},
      {"DarkWithoutWindowText", With(AdwaitaDark(), QPalette::WindowText, QBrush()), true},
      {"DarkWithInvalidText", With(AdwaitaDark(), QPalette::Text, QColor()), true},
  };
}

// One text as the picture shows it.
struct DrawnText {
  QString what;
  QColor text;
  QColor background;
  double contrast = 0;
};

// The background is the colour most of the area has; the text colour, among the others, the one
// that stands out most against it (its strokes' cores, not their antialiased edges). No other
// colour: nothing was drawn. Counted in colour order, so that a tie (the rows of a button's
// gradient) goes the same way every time.
std::optional<DrawnText> Measure(const QImage& picture, const QRect& area, const QString& what) {
  std::map<QRgb, int> counts;
  const QRect inside = area & picture.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[picture.pixel(x, y)];
  }
  QRgb background = 0;
  int most = 0;
  for (const auto& [colour, count] : counts) {
    if (count > most) {
      background = colour;
      most = count;
    }
  }
  std::optional<DrawnText> drawn;
  for (const auto& [colour, count] : counts) {
    if (colour == background) continue;
    const double contrast = ContrastRatio(QColor(colour), QColor(background));
    if (!drawn || contrast > drawn->contrast) {
      drawn = DrawnText{what, QColor(colour), QColor(background), contrast};
    }
  }
  return drawn;
}

std::ostream& operator<<(std::ostream& out, const DrawnText& drawn) {
  return out << drawn.what.toStdString() << ' ' << drawn.text.name().toStdString() << " on "
             << drawn.background.name().toStdString() << ": " << drawn.contrast;
}

// Where each text of the window is drawn, with only its own background around it.
struct TextArea {
  QString what;
  QRect area;  // in the window
  bool selected = false;
};

QRect InWindow(const QWidget& window, const QWidget& control, const QRect& area) {
  return area.translated(control.mapTo(&window, QPoint(0, 0)));
}

std::vector<TextArea> TextAreas(QWidget& window) {
  std::vector<TextArea> areas;
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (label->isVisible())
      areas.push_back({label->objectName(), InWindow(window, *label, label->rect())});
  }
  for (QPlainTextEdit* memo : window.findChildren<QPlainTextEdit*>()) {
    QWidget* page = memo->viewport();
    areas.push_back({memo->objectName(), InWindow(window, *page, page->rect())});
  }
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    QRect text = button->fontMetrics().boundingRect(button->text());
    text.moveCenter(button->rect().center());
    areas.push_back({button->objectName(), InWindow(window, *button, text.adjusted(-2, -2, 2, 2))});
  }
  for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
    // Inside the frame and the focus frame.
    if (!box->text().isEmpty()) {
      areas.push_back(
          {box->objectName(), InWindow(window, *box, box->rect().adjusted(4, 4, -4, -4))});
    }
  }
  for (ResultsGrid* grid : window.findChildren<ResultsGrid*>()) {
    for (int row = 0; row < grid->rowCount(); ++row) {
      for (int column = 0; column < grid->columnCount(); ++column) {
        const QTableWidgetItem* cell = grid->item(row, column);
        if (cell->text().trimmed().isEmpty()) continue;
        // Inside the grid lines.
        const QRect area = grid->visualItemRect(cell).adjusted(1, 1, -1, -1);
        areas.push_back(
            {QStringLiteral("%1 cell %2,%3").arg(grid->objectName()).arg(column).arg(row),
             InWindow(window, *grid->viewport(), area), cell->isSelected()});
      }
    }
  }
  return areas;
}

class ContrastTest : public WindowTest, public testing::WithParamInterface<Desktop> {
 protected:
  void SetUp() override {
    saved_ = QApplication::palette();
    QApplication::setPalette(GetParam().palette);
    WindowTest::SetUp();
  }

  void TearDown() override {
    WindowTest::TearDown();
    QApplication::setPalette(saved_);
  }

  // The closing window, created as the program creates it: after the main window.
  std::unique_ptr<TForm2> NewClosingWindow() {
    Form1 = &Form();
    auto closing = std::make_unique<TForm2>();
    Form1 = nullptr;
    return closing;
  }

  // Every text of the window at kReadableContrast or more. The grid's selection is drawn in the
  // desktop's own pair of highlight colours, which the window takes as they are (Qt's light
  // default reads at 3.7:1); it only has to be drawn in them.
  static void ExpectReadable(QWidget& window, const char* state) {
    // The caret is drawn by inverting what lies under it, not in the text colour.
    for (QPlainTextEdit* memo : window.findChildren<QPlainTextEdit*>()) memo->setCursorWidth(0);
    const QImage picture = window.grab().toImage();
    const QPalette& colours = window.palette();
    std::optional<DrawnText> lowest;
    for (const TextArea& area : TextAreas(window)) {
      const std::optional<DrawnText> drawn = Measure(picture, area.area, area.what);
      if (!drawn) {
        ADD_FAILURE() << state << ": no text drawn in " << area.what.toStdString();
        continue;
      }
      if (area.selected) {
        EXPECT_EQ(Drawn(drawn->background), Drawn(colours.color(QPalette::Highlight)))
            << state << ": " << *drawn;
        std::cout << state << ", selected: " << *drawn << '\n';
        continue;
      }
      EXPECT_GE(drawn->contrast, kReadableContrast) << state << ": " << *drawn;
      if (!lowest || drawn->contrast < lowest->contrast) lowest = drawn;
    }
    ASSERT_TRUE(lowest.has_value());
    std::cout << state << ", lowest: " << *lowest << '\n';
  }

 private:
  QPalette saved_;
};

TEST_P(ContrastTest, EveryTextReadsAgainstWhatItIsDrawnOn) {
  ExpectReadable(Form(), "main window at start");
  Calculate(QStringLiteral("0.9"), QStringLiteral("10"));
  ExpectReadable(Form(), "main window with results");
  const std::unique_ptr<TForm2> closing = NewClosingWindow();
  closing->show();
  ExpectReadable(*closing, "closing window");
}

// The system colours are the palette's, or all of them the light ones where the palette has no
// usable colour; the memo takes the caption gradient's blue in the lightness of the desktop, and
// the labels on the money-green panel keep the palette's text colour wherever it reads there.
TEST_P(ContrastTest, TakesThePalettesColoursOrTheLightOnes) {
  const QPalette expected = GetParam().lightColoursExpected ? LightColours() : GetParam().palette;
  const std::unique_ptr<TForm2> closing = NewClosingWindow();
  for (QWidget* window : {static_cast<QWidget*>(&Form()), static_cast<QWidget*>(closing.get())}) {
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                     QPalette::Text, QPalette::Button, QPalette::Highlight}) {
      EXPECT_EQ(Drawn(window->palette().color(role)), Drawn(expected.color(role)))
          << window->objectName().toStdString() << " role " << role;
    }
  }

  const QColor lightBlue(215, 228, 242);
  const QColor memo = Memo1().palette().color(QPalette::Base);
  EXPECT_NEAR(memo.hslHue(), lightBlue.hslHue(), 1);
  if (expected.color(QPalette::Window).lightnessF() >= 0.5) {
    EXPECT_EQ(Drawn(memo), Drawn(lightBlue));
  } else {
    EXPECT_LT(memo.lightnessF(), 0.5);
  }
  EXPECT_EQ(Drawn(Find<QPlainTextEdit>(*closing, "Memo1").palette().color(QPalette::Base)),
            Drawn(expected.color(QPalette::Base)));

  const QColor paletteText = expected.color(QPalette::WindowText);
  const bool reads = ContrastRatio(paletteText, MoneyGreen()) >= kReadableContrast;
  for (const char* name : {"Label1", "Label2"}) {
    EXPECT_EQ(Drawn(Find<QLabel>(Form(), name).palette().color(QPalette::WindowText)),
              Drawn(reads ? paletteText : QColor(Qt::black)))
        << name;
  }
  EXPECT_EQ(Drawn(Find<QFrame>(Form(), "Panel1").palette().color(QPalette::Window)),
            Drawn(MoneyGreen()));
}

INSTANTIATE_TEST_SUITE_P(Desktops, ContrastTest, testing::ValuesIn(Desktops()),
                         [](const testing::TestParamInfo<Desktop>& desktop) {
                           return std::string(desktop.param.name);
                         });

TEST(ContrastRatio, FollowsTheDefinition) {
  const struct {
    QColor one, other;
    double ratio;
  } cases[] = {
      {Qt::black, Qt::white, 21.0},
      {Qt::white, Qt::black, 21.0},
      {QColor(36, 36, 36), QColor(36, 36, 36), 1.0},
      {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},  // the grey just too light for 4.5:1
      {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},  // and the lightest that reads
      {QColor(255, 0, 0), Qt::white, 4.00},
  };
  for (const auto& pair : cases) {
    EXPECT_NEAR(ContrastRatio(pair.one, pair.other), pair.ratio, 0.005)
        << pair.one.name().toStdString() << " on " << pair.other.name().toStdString();
  }
}

// The fallback is the palette a light desktop gives the windows: Qt's own default.
TEST(LightColours, AreQtsDefaultPalette) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME")) {
    GTEST_SKIP() << "a platform theme gives its own palette";
  }
  const QPalette light = LightColours();
  const QPalette qtDefault = QApplication::palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (QPalette::ColorRole role :
         {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text, QPalette::Button,
          QPalette::ButtonText, QPalette::Highlight, QPalette::HighlightedText, QPalette::Light,
          QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
      EXPECT_EQ(Drawn(light.color(group, role)), Drawn(qtDefault.color(group, role)))
          << "group " << group << " role " << role;
    }
  }
}

}  // namespace
}  // namespace rsq::app::uitest
