#include "app/graph_view.h"

#include <QPainter>

namespace rsq::app {

GraphView::GraphView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GraphView::Draw(const std::function<void(graph::Canvas&)>& drawing) {
  try {
    drawing(canvas_);
  } catch (...) {
    update();
    throw;
  }
  update();
}

const QImage& GraphView::Picture() const { return canvas_.Image(); }

void GraphView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QImage& picture = canvas_.Image();
  // The picture keeps its pixel size; a larger control shows the button face around it.
  if (!picture.rect().contains(rect())) {
    painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Button));
  }
  painter.drawImage(0, 0, picture);
}

}  // namespace rsq::app
