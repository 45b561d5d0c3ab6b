// Both windows on the screen they open on: 96 pixels per inch in the ordinary runs, another
// resolution in the runs that name it in RSQ_SCREEN_DPI. Whatever the resolution, the text keeps
// its height on paper and the layout grows with it in one proportion, every control holding its
// text and none covering another.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <vector>

#include "app/application.h"
#include "app/form1.h"
#include "app/form2.h"

namespace rsq::app {
namespace {

// The windows' text: 11 pixels high at 96 pixels per inch.
constexpr double kTextPoints = 11 * 72.0 / 96;

// The controls laid out in the window: its own and those of its panel.
std::vector<QWidget*> LaidOutControls(QWidget& window) {
  std::vector<QWidget*> controls;
  for (QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    controls.push_back(control);
    if (control->objectName() == "Panel1") {
      for (QWidget* inner : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        controls.push_back(inner);
      }
    }
  }
  return controls;
}

void ExpectHoldsItsText(QWidget& control) {
  const QFontMetrics metrics = control.fontMetrics();
  if (auto* label = qobject_cast<QLabel*>(&control)) {
    if (label->wordWrap()) {
      EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    } else {
      EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()));
      EXPECT_GE(label->height(), metrics.height());
    }
  } else if (auto* button = qobject_cast<QPushButton*>(&control)) {
    EXPECT_GE(button->width(), metrics.horizontalAdvance(button->text()));
    EXPECT_GE(button->height(), metrics.height());
  } else if (auto* box = qobject_cast<QLineEdit*>(&control)) {
    EXPECT_GE(box->height(), box->minimumSizeHint().height());
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(&control)) {
    for (QTextBlock line = memo->document()->begin(); line.isValid(); line = line.next()) {
      EXPECT_EQ(line.layout()->lineCount(), 1) << "on one row: " << line.text().toStdString();
    }
  }
}

void ExpectNoneCoversAnother(const std::vector<QWidget*>& controls) {
  for (QWidget* control : controls) {
    EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
        << control->objectName().toStdString();
    for (QWidget* other : controls) {
      if (other != control && other->parentWidget() == control->parentWidget()) {
        EXPECT_FALSE(control->geometry().intersects(other->geometry()))
            << control->objectName().toStdString() << " and " << other->objectName().toStdString();
      }
    }
  }
}

TEST(WindowScale, TheTextKeepsItsSizeOnPaperAndTheLayoutGrowsWithIt) {
  TApplication program;
  program.CreateForm(Form1);
  program.CreateForm(Form2);
  const struct {
    QWidget* window;
    QSize designSize;  // the client area at 96 pixels per inch
  } windows[] = {{Form1, {778, 392}}, {Form2, {268, 119}}};
  for (const auto& w : windows) {
    QWidget& window = *w.window;
    SCOPED_TRACE(window.objectName().toStdString());
    // The memos lay out their text once shown.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int dpi = window.logicalDpiY();
    bool named = false;
    const int screenDpi = qEnvironmentVariableIntValue("RSQ_SCREEN_DPI", &named);
    if (named) {
      ASSERT_EQ(dpi, screenDpi) << "the screen this run asks for";
    }
    const double growth = static_cast<double>(window.width()) / w.designSize.width();
    SCOPED_TRACE(testing::Message() << dpi << " pixels per inch, grown by " << growth);

    EXPECT_NEAR(window.font().pixelSize() * 72.0 / dpi, kTextPoints, 0.5 * 72.0 / dpi)
        << "to the nearest pixel";
    EXPECT_NEAR(window.height(), w.designSize.height() * growth, 1.0);
#ifndef _WIN32
    // Windows' MS Sans Serif is a face of bitmap sizes (13, 16, 20, 24 ... pixels high), which
    // grows by its own steps; the faces Linux uses scale smoothly.
    EXPECT_NEAR(growth, dpi / 96.0, 0.1 * dpi / 96.0) << "about as the resolution grows";
#endif
    const std::vector<QWidget*> controls = LaidOutControls(window);
    ExpectNoneCoversAnother(controls);
    for (QWidget* control : controls) {
      SCOPED_TRACE(control->objectName().toStdString());
      EXPECT_EQ(control->font().pixelSize(), window.font().pixelSize());
      ExpectHoldsItsText(*control);
    }
  }
}

}  // namespace
}  // namespace rsq::app
