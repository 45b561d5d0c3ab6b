// What the window adds to the drawing, on the offscreen platform:
// - one Calculate, from the click to the grid filled and the belt drawn, beside DrawBeltGraph
//   alone on a canvas of its own, and beside a click on a button that nothing listens to (and
//   the same Calculate with the window repainted after it);
// - one keystroke's reset of the results, beside DrawEmptyGraph alone and beside the same
//   keystroke into a line edit that nothing listens to;
// - saving the belt as PNG, SVG and PDF, from the name chosen to the file on disk, with the
//   file's size.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/entry_box.h"
#include "app/form1.h"
#include "app/graph_export.h"
#include "graph/graphs.h"
#include "image/image_canvas.h"
#include "runtime/arithmetic.h"
#include "runtime/decimal_separator.h"
#include "support/belts.h"
#include "window_driver.h"

namespace {

using rsq::app::EntryBox;
using rsq::app::TForm1;
using rsq::app::uitest::ShowActive;

// A shown window with 0.9 and 10 entered and taken over, and the focus on Calculate.
class ReadyWindow : public rsq::app::uitest::MainWindowDriver {
 public:
  ReadyWindow() {
    form_->Separator() = rsq::DecimalSeparator('.');
    ShowActive(*form_);
    Calculate("0.9", "10");
    QCoreApplication::processEvents();
  }

  TForm1& Form() const override { return *form_; }

 private:
  std::unique_ptr<TForm1> form_ = std::make_unique<TForm1>();
};

void BM_CalculateClick(benchmark::State& state) {
  ReadyWindow window;
  for (auto _ : state) QTest::mouseClick(&window.Button1(), Qt::LeftButton);
}
BENCHMARK(BM_CalculateClick)->Unit(benchmark::kMicrosecond);

void BM_CalculateClickAndRepaint(benchmark::State& state) {
  ReadyWindow window;
  for (auto _ : state) {
    QTest::mouseClick(&window.Button1(), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_CalculateClickAndRepaint)->Unit(benchmark::kMicrosecond);

// The floor of a click: a push button that nothing listens to.
void BM_ClickOnPlainButton(benchmark::State& state) {
  QWidget window;
  auto* button = new QPushButton(QStringLiteral("Calculate"), &window);
  ShowActive(window);
  for (auto _ : state) QTest::mouseClick(button, Qt::LeftButton);
}
BENCHMARK(BM_ClickOnPlainButton)->Unit(benchmark::kMicrosecond);

void BM_DrawBeltGraph(benchmark::State& state) {
  rsq::DecimalSeparator point('.');
  const rsq::Belt belt = rsq::testing_support::ComputedBelt(0.9, 10);
  const rsq::graph::LevelLabelSource labels = rsq::testing_support::LevelLabel;
  rsq::image::ImageCanvas canvas;
  for (auto _ : state) rsq::graph::DrawBeltGraph(canvas, belt, labels, point);
}
BENCHMARK(BM_DrawBeltGraph)->Unit(benchmark::kMicrosecond);

// Each keystroke changes the text, typing a digit and taking it back in turn.
void BM_KeystrokeReset(benchmark::State& state) {
  ReadyWindow window;
  EntryBox& box = window.Edit1();
  QTest::mouseClick(&box, Qt::LeftButton);
  QTest::keyClick(&box, Qt::Key_End);
  bool typeDigit = true;
  for (auto _ : state) {
    QTest::keyClick(&box, typeDigit ? Qt::Key_5 : Qt::Key_Backspace);
    typeDigit = !typeDigit;
  }
}
BENCHMARK(BM_KeystrokeReset)->Unit(benchmark::kMicrosecond);

// The floor of a keystroke: the same keys into a line edit that nothing listens to.
void BM_KeystrokeIntoPlainLineEdit(benchmark::State& state) {
  QWidget window;
  auto* box = new QLineEdit(&window);
  ShowActive(window);
  QTest::mouseClick(box, Qt::LeftButton);
  bool typeDigit = true;
  for (auto _ : state) {
    QTest::keyClick(box, typeDigit ? Qt::Key_5 : Qt::Key_Backspace);
    typeDigit = !typeDigit;
  }
}
BENCHMARK(BM_KeystrokeIntoPlainLineEdit)->Unit(benchmark::kMicrosecond);

void BM_DrawEmptyGraph(benchmark::State& state) {
  rsq::image::ImageCanvas canvas;
  for (auto _ : state) rsq::graph::DrawEmptyGraph(canvas);
}
BENCHMARK(BM_DrawEmptyGraph)->Unit(benchmark::kMicrosecond);

void BM_SaveGraph(benchmark::State& state) {
  const auto type = static_cast<rsq::image::GraphFileType>(state.range(0));
  const char* const suffixes[] = {"png", "svg", "pdf"};
  ReadyWindow window;
  QTemporaryDir folder;
  const QString path =
      folder.filePath(QStringLiteral("belt.") + QLatin1String(suffixes[static_cast<int>(type)]));
  for (auto _ : state) {
    if (rsq::app::SaveGraphFile(window.Image1(), path, type)) state.SkipWithError("not saved");
  }
  state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_SaveGraph)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("png_svg_pdf")
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
