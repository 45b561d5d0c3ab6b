#include "app/graph_view.h"

#include <QPainter>
#include <memory>
#include <utility>

#include "qt_text.h"

namespace rsq::app {

GraphView::GraphView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GraphView::Draw(const std::function<void(graph::Canvas&)>& drawing) {
  try {
    drawing(recorder_);
  } catch (...) {
    update();
    throw;
  }
  update();
}

void GraphView::Describe(const graph::GraphDescription& description) {
  description_ = description;
  setAccessibleDescription(ToQString(description_.Text()));
}

const QImage& GraphView::Picture() const { return canvas_->Image(); }

image::Drawing GraphView::Shown() const {
  return [this](graph::Canvas& canvas) { recorder_.ReplayOn(canvas); };
}

void GraphView::paintEvent(QPaintEvent* /*event*/) {
  // Drawn at the screen's own resolution; on a screen of another scale, drawn again there, and
  // the next drawing goes on there.
  if (const double ratio = devicePixelRatioF(); ratio != canvas_->DeviceRatio()) {
    auto canvas = std::make_unique<image::ImageCanvas>(ratio);
    recorder_.MoveOnto(*canvas);
    canvas_ = std::move(canvas);
  }
  QPainter painter(this);
  const QImage& picture = canvas_->Image();
  // The picture keeps its size; a larger control shows the button face around it.
  if (picture.width() < width() * picture.devicePixelRatio() ||
      picture.height() < height() * picture.devicePixelRatio()) {
    painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Button));
  }
  painter.drawImage(0, 0, picture);
}

}  // namespace rsq::app
