// What the main window's first frame costs to draw without its controls: its texts in the window's
// font, the memo's lines with the memo's spacing, and the real empty graph, all painted by one
// widget with QPainter. startup.py can measure it beside the bare window and the program; the
// program's cost above this floor is what its controls (memo, grid, entry boxes, button) add.

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "app/form1.h"
#include "app/window_common.h"
#include "graph/graphs.h"
#include "graph/image_canvas.h"
#include "graph/qt_text.h"
#include "stats/confidence_levels.h"

namespace {

// The other texts of the first frame: labels, the button, the grid's headings and placeholders.
const char* const kTexts[] = {"Input data : ",
                              "R-square value :",
                              "Number of data :",
                              "Calculate",
                              "Confidence",
                              "interval",
                              "Confidence limiits of R square",
                              "Percentage",
                              "Lower",
                              "Upper",
                              "The",
                              "results",
                              "come",
                              "here"};

class ContentFloor : public QWidget {
 public:
  ContentFloor() {
    setFont(rsq::app::WindowFont(logicalDpiY()));
    resize(778, 392);
    rsq::graph::DrawEmptyGraph(graph_);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.fillRect(16, 16, 345, 97, QColor(215, 228, 242));
    QFont memoFont = font();
    memoFont.setLetterSpacing(QFont::PercentageSpacing, 96);
    painter.setFont(memoFont);
    int y = 30;
    for (const QString& line : rsq::app::TForm1::MemoText().split(QLatin1Char('\n'))) {
      painter.drawText(18, y, line);
      y += 14;
    }
    painter.setFont(font());
    y = 140;
    for (const char* text : kTexts) {
      painter.drawText(20, y, QString::fromLatin1(text));
      y += 16;
    }
    y = 180;
    for (const rsq::ConfidenceLevel& level : rsq::ConfidenceLevels) {
      painter.drawText(230, y, rsq::ToQString(level.label));
      y += 25;
    }
    painter.drawImage(376, 16, graph_.Image());
  }

 private:
  rsq::graph::ImageCanvas graph_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  ContentFloor window;
  window.show();
  return QApplication::exec();
}
