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
#include "graph/image_canvas.h"

namespace rsq::app::uitest {
namespace {

template <typename Control>
Control& Find(TForm1& form, const char* name) {
  auto* control = form.findChild<Control*>(QString::fromLatin1(name));
  if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return *control;
}

}  // namespace

bool CompositorPlacesWindows() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool WaitForWindowActive(QWidget* window) {
  if (CompositorPlacesWindows()) {
    QApplication::setActiveWindow(window);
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
  WaitUntilActive();
  QTest::mouseClick(&box, Qt::LeftButton);
  WaitUntilActive();  // leaving the box before may have shown a box
  ASSERT_EQ(QApplication::focusWidget(), &box);
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) {
    QTest::keyClick(&box, Qt::Key_Delete);
  } else {
    QTest::keyClicks(&box, text);
  }
}

void WindowTest::Enter(EntryBox& box, const QString& text) {
  TypeInto(box, text);
  ClickMemo();
}

void WindowTest::ClickMemo() {
  WaitUntilActive();
  QTest::mouseClick(Find<QPlainTextEdit>(*form_, "Memo1").viewport(), Qt::LeftButton);
}

void WindowTest::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  WaitUntilActive();
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, key, modifiers);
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

GridTexts WindowTest::GridTextsNow() {
  GridTexts texts(ResultsGrid::kRowCount, std::vector<QString>(ResultsGrid::kColumnCount));
  for (int row = 0; row < ResultsGrid::kRowCount; ++row) {
    for (int column = 0; column < ResultsGrid::kColumnCount; ++column) {
      texts[static_cast<size_t>(row)][static_cast<size_t>(column)] = Grid1().Cell(column, row);
    }
  }
  return texts;
}

QImage WindowTest::ShownPicture() {
  const QImage& picture = Image1().Picture();
  return Image1().grab(picture.rect()).toImage().convertToFormat(picture.format());
}

GridTexts WindowTest::ResetGridTexts() {
  return {
      {"Percentage", "Lower", "Upper"}, {"50", "", ""},           {"75", "", ""}, {"90", "", ""},
      {"95", "The", "results"},         {"97.5", "come", "here"}, {"99", "", ""}, {"99.9", "", ""}};
}

QImage WindowTest::EmptyGraphPicture() {
  graph::ImageCanvas canvas;
  graph::DrawEmptyGraph(canvas);
  return canvas.Image();
}

}  // namespace rsq::app::uitest
