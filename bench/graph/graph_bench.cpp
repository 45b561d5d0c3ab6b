// Each drawing beside its floor: one fill of the picture and the same texts in the same fonts
// and colours drawn straight with QPainter, with no canvas layer, no scale and no lines. Then the
// two parts of saving the belt as PNG.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <string>
#include <vector>

#include "graph/belt_scale.h"
#include "graph/graph_frame.h"
#include "graph/graphs.h"
#include "image/canvas_font.h"
#include "image/image_canvas.h"
#include "qt_text.h"
#include "runtime/decimal_separator.h"
#include "stats/belt.h"
#include "support/belts.h"

namespace {

using rsq::image::CanvasFont;

// One text of a floor drawing. DrawFloor turns y into a baseline, and title chooses the larger of
// its two fonts.
struct PlacedText {
  int x;
  int y;  // top of the text's box
  QString text;
  QColor color;
  bool title;
};

// Both the drawings and the floor's tick labels take their belt from here, so the two sides stay
// comparable when the inputs change.
rsq::Belt WorkedExample() { return rsq::testing_support::ComputedBelt(0.9, 10); }

std::vector<PlacedText> FrameTexts() {
  return {{30, 3, rsq::ToQString(rsq::graph::kGraphTitle), Qt::black, true},
          {20, 332, QString::fromStdString(rsq::graph::FooterText()), Qt::black, false}};
}

std::vector<PlacedText> EmptyGraphTexts() {
  std::vector<PlacedText> texts = FrameTexts();
  texts.push_back({100, 150, "Graph will be shown after calculations", Qt::white, false});
  return texts;
}

// The texts of the worked example, placed as the drawing places them.
std::vector<PlacedText> BeltGraphTexts() {
  std::vector<PlacedText> texts = FrameTexts();
  // Has to be the font RunFloor passes for ordinary texts, or the widths measured here would not
  // fit the labels drawn there.
  const QFontMetrics metrics(CanvasFont("Arial", 7));
  const rsq::graph::BeltScale scale = rsq::graph::FitBeltScale(WorkedExample());
  for (int k = 0; k <= 10; ++k) {
    // Tick k lies k tenths of the range below YMax. With YMax 100 and YMin 50, k = 3 gives a drop
    // of 15, and the label is made from (100 - 15) / 100 = 0.85. The cast must come before the
    // division, because k / 10 in int would be 0 for every k below 10.
    const double drop =
        rsq::ToDouble(static_cast<rsq::Extended>(k) / 10 * (scale.YMax - scale.YMin));
    const QString label = QString::fromStdString(
        rsq::graph::TickLabelText((static_cast<rsq::Extended>(scale.YMax) - drop) / 100, 2, '.'));
    // Right-aligns the labels so that they end at x = 44: one 18 pixels wide starts at 26. The
    // tops run from 45 for YMax down to 275 for YMin.
    texts.push_back({44 - metrics.horizontalAdvance(label), 45 + 23 * k, label, Qt::white, false});
  }
  // Labels 50 to 100 in steps of 5, 30 pixels apart: j = 9 puts 95 at x = 312.
  for (int j = 0; j <= 10; ++j) {
    texts.push_back({42 + 30 * j, 292, QString::number(50 + 5 * j), Qt::white, false});
  }
  texts.push_back({70, 50, "Rsquare ______", Qt::white, false});
  texts.push_back({70, 20, "Upper confidence limits ______", QColor(255, 255, 0), false});
  texts.push_back({70, 35, "Lower confidence limits ______", QColor(255, 0, 255), false});
  texts.push_back({250, 310, "Statistical certainity in %", Qt::white, false});
  return texts;
}

// QPainter places text by its baseline while PlacedText gives the top of the box, so the font's
// ascent is added: a top of 3 with an ascent of 11 draws at 14. The painter is destroyed on
// return, which ends painting before the caller looks at the pixels.
void DrawFloor(QImage& image, const std::vector<PlacedText>& texts, const QFont& titleFont,
               const QFont& textFont) {
  const int titleAscent = QFontMetrics(titleFont).ascent();
  const int textAscent = QFontMetrics(textFont).ascent();
  QPainter painter(&image);
  // A QImage made from a size starts with undefined pixels, and later passes find the previous
  // drawing, so the fill comes first. White texts leave no mark on it but still cost their
  // drawing.
  painter.fillRect(image.rect(), Qt::white);
  for (const PlacedText& text : texts) {
    painter.setFont(text.title ? titleFont : textFont);
    painter.setPen(text.color);
    painter.drawText(text.x, text.y + (text.title ? titleAscent : textAscent), text.text);
  }
}

// The image, the fonts and the list of texts exist before the loop starts, so only the fill and
// the text drawing are timed.
void RunFloor(benchmark::State& state, const std::vector<PlacedText>& texts) {
  QImage image(rsq::graph::kImageWidth, rsq::graph::kImageHeight, QImage::Format_RGB32);
  const QFont titleFont = CanvasFont("Arial", 8);
  const QFont textFont = CanvasFont("Arial", 7);
  for (auto _ : state) {
    DrawFloor(image, texts, titleFont, textFont);
    // constBits gives the pixels without detaching the image, so looking at the result adds no
    // copy to the timing.
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_DrawEmptyGraph(benchmark::State& state) {
  rsq::image::ImageCanvas canvas;
  for (auto _ : state) {
    rsq::graph::DrawEmptyGraph(canvas);
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
}
BENCHMARK(BM_DrawEmptyGraph);

void BM_EmptyGraphFloor(benchmark::State& state) { RunFloor(state, EmptyGraphTexts()); }
BENCHMARK(BM_EmptyGraphFloor);

void BM_DrawBeltGraph(benchmark::State& state) {
  rsq::DecimalSeparator point('.');
  // This canvas serves all passes, so whatever it keeps from one drawing is there for the next;
  // BM_DrawBeltGraphOnNewCanvas gives the cost without that.
  rsq::image::ImageCanvas canvas;
  const rsq::Belt belt = WorkedExample();
  const rsq::graph::LevelLabelSource labels = rsq::testing_support::LevelLabel;
  for (auto _ : state) {
    rsq::graph::DrawBeltGraph(canvas, belt, labels, point);
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
}
BENCHMARK(BM_DrawBeltGraph);

// The first drawing on a new canvas: no text laid out yet, a new picture.
void BM_DrawBeltGraphOnNewCanvas(benchmark::State& state) {
  rsq::DecimalSeparator point('.');
  const rsq::Belt belt = WorkedExample();
  const rsq::graph::LevelLabelSource labels = rsq::testing_support::LevelLabel;
  for (auto _ : state) {
    // Declared inside the loop, so making and destroying the canvas counts in the time as well.
    rsq::image::ImageCanvas canvas;
    rsq::graph::DrawBeltGraph(canvas, belt, labels, point);
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
}
BENCHMARK(BM_DrawBeltGraphOnNewCanvas);

void BM_BeltGraphFloor(benchmark::State& state) { RunFloor(state, BeltGraphTexts()); }
BENCHMARK(BM_BeltGraphFloor);

// The two parts of a saved PNG: the belt drawn at twice the size on a new canvas, and Qt's PNG
// writer on that picture.
void BM_DrawBeltGraphAtTwice(benchmark::State& state) {
  rsq::DecimalSeparator point('.');
  const rsq::Belt belt = WorkedExample();
  const rsq::graph::LevelLabelSource labels = rsq::testing_support::LevelLabel;
  for (auto _ : state) {
    rsq::image::ImageCanvas canvas(2.0);
    rsq::graph::DrawBeltGraph(canvas, belt, labels, point);
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
}
BENCHMARK(BM_DrawBeltGraphAtTwice)->Unit(benchmark::kMillisecond);

// The belt is drawn once before the loop, so only the encoding is timed, and it goes into memory
// so that no disk access is included.
void BM_WritePngAtTwice(benchmark::State& state) {
  rsq::DecimalSeparator point('.');
  rsq::image::ImageCanvas canvas(2.0);
  rsq::graph::DrawBeltGraph(canvas, WorkedExample(), rsq::testing_support::LevelLabel, point);
  for (auto _ : state) {
    // A new array for each pass keeps the cost of growing it in every measurement. It is declared
    // before the buffer, which points to it and so has to be destroyed first.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    canvas.Image().save(&buffer, "PNG");
    benchmark::DoNotOptimize(bytes.constData());
  }
}
BENCHMARK(BM_WritePngAtTwice)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt chooses its platform while the application object is constructed, so the variable must be
  // set before that. A value already given is kept; an empty one counts as not set.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Must exist before any benchmark runs, because fonts and their metrics need it. It also takes
  // Qt's own options out of argv, so the check below does not reject them.
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
