#include "window_test.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/entry_box.h"
#include "app/graph_view.h"
#include "app/results_grid.h"
#include "graph/graphs.h"
#include "image/image_canvas.h"

namespace rsq::app::uitest {
using testing_support::Find;

bool CompositorPlacesWindows() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool WaitForWindowActive(QWidget* window) {
  if (CompositorPlacesWindows()) {
    // Qt 6.5 deprecated this for activateWindow(), which asks the compositor, and the headless
    // one has no keyboard to give; the other way in is Qt's private platform interface.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
    return QTest::qWaitFor([window] { return window->isActiveWindow(); });
  }
  return QTest::qWaitForWindowActive(window);
}

void WindowTest::SetUp() {
  form_ = std::make_unique<TForm1>();
  form_->show();
  form_->activateWindow();
  ASSERT_TRUE(WaitForWindowActive(form_.get()));
}

void WindowTest::TearDown() {
  for (const ShownBox& box : boxes_.Take()) {
    ADD_FAILURE() << "a box the test did not expect: " << box.text.toStdString();
  }
  form_.reset();
}

EntryBox& WindowTest::Edit1() { return Find<EntryBox>(*form_, "Edit1"); }
EntryBox& WindowTest::Edit2() { return Find<EntryBox>(*form_, "Edit2"); }
QPushButton& WindowTest::Button1() { return Find<QPushButton>(*form_, "Button1"); }
ResultsGrid& WindowTest::Grid1() { return Find<ResultsGrid>(*form_, "Grid1"); }
GraphView& WindowTest::Image1() { return Find<GraphView>(*form_, "Image1"); }

void WindowTest::WaitUntilActive() {
  if (!form_->isActiveWindow()) {
    ASSERT_TRUE(WaitForWindowActive(form_.get()));
  }
}

void WindowTest::TypeInto(EntryBox& box, const QString& text) {
  testing_support::TypeInto(box, text, [this] { WaitUntilActive(); });
}

void WindowTest::Enter(EntryBox& box, const QString& text) {
  TypeInto(box, text);
  ClickMemo();
}

void WindowTest::ClickMemo() {
  WaitUntilActive();
  testing_support::ClickMemo(*form_);
}

void WindowTest::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  WaitUntilActive();
  testing_support::PressKey(key, modifiers);
}

void WindowTest::ClickCalculate() {
  WaitUntilActive();
  QTest::mouseClick(&Button1(), Qt::LeftButton);
}

void WindowTest::Calculate(const QString& rSquare, const QString& numberOfData) {
  Enter(Edit1(), rSquare);
  Enter(Edit2(), numberOfData);
  ClickCalculate();
  for (const ShownBox& box : TakeBoxes()) {
    ADD_FAILURE() << "Calculate with " << rSquare.toStdString() << " and "
                  << numberOfData.toStdString() << " showed: " << box.text.toStdString();
  }
}

QString WindowTest::TakeOneBoxText() {
  const std::vector<ShownBox> shown = TakeBoxes();
  EXPECT_EQ(shown.size(), 1u);
  return shown.empty() ? QString() : shown.front().text;
}

GridTexts WindowTest::GridTextsNow() { return testing_support::GridTextsOf(Grid1()); }

QImage WindowTest::ShownPicture() {
  const QImage& picture = Image1().Picture();
  return Image1().grab(picture.rect()).toImage().convertToFormat(picture.format());
}

void WindowTest::ExpectResetStateWithDefaultsStored() {
  EXPECT_EQ(GridTextsNow(), ResetGridTexts());
  EXPECT_FALSE(Grid1().isEnabled());
  EXPECT_FALSE(Image1().isEnabled());
  EXPECT_EQ(ShownPicture(), EmptyGraphPicture());
  EXPECT_EQ(Form().BeltFields().RSquareValue, 0.9);
  EXPECT_EQ(Form().BeltFields().NumberOfData, 10);
}

GridTexts WindowTest::ResetGridTexts() {
  return {
      {"Percentage", "Lower", "Upper"}, {"50", "", ""},           {"75", "", ""}, {"90", "", ""},
      {"95", "The", "results"},         {"97.5", "come", "here"}, {"99", "", ""}, {"99.9", "", ""}};
}

QImage WindowTest::EmptyGraphPicture() {
  image::ImageCanvas canvas;
  graph::DrawEmptyGraph(canvas);
  return canvas.Image();
}

}  // namespace rsq::app::uitest
