/*
 * Gives each window test its own active main window and accounts for the modal boxes it shows.
 * Caught boxes are held until they are taken; Calculate and TearDown take whatever is left and
 * turn each box into a failure, so a test that expects boxes must take them before either runs.
 * The expected reset grid and empty graph are built here, apart from the window.
 */
#include "window_test.h"

#include <QGuiApplication>

#include "app/graph_view.h"
#include "app/results_grid.h"
#include "graph/graphs.h"
#include "image/image_canvas.h"

namespace rsq::app::uitest {

bool ClipboardAvailable() {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void WindowTest::SetUp() {
  form_ = std::make_unique<TForm1>();
  // Every test starts with a full stop, whatever the machine's regional settings are.
  form_->Separator() = DecimalSeparator('.');
  ShowActive(*form_);
}

void WindowTest::TearDown() {
  for (const ShownBox& box : boxes_.Take()) {
    ADD_FAILURE() << "a box the test did not expect: " << box.text.toStdString();
  }
  form_.reset();
}

void WindowTest::Calculate(const QString& rSquare, const QString& numberOfData) {
  // The qualified name is needed: a plain Calculate would call this function again without end.
  MainWindowDriver::Calculate(rSquare, numberOfData);
  for (const ShownBox& box : TakeBoxes()) {
    ADD_FAILURE() << "Calculate with " << rSquare.toStdString() << " and "
                  << numberOfData.toStdString() << " showed: " << box.text.toStdString();
  }
}

QString WindowTest::TakeOneBoxText() {
  const std::vector<ShownBox> shown = TakeBoxes();
  // Not an assertion, which needs a void function, so the next line has to cope with no box.
  EXPECT_EQ(shown.size(), 1u);
  return shown.empty() ? QString() : shown.front().text;
}

void WindowTest::ExpectResetStateWithDefaultsStored() {
  EXPECT_EQ(ShownGrid(), ResetGridTexts());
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
