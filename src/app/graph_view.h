#pragma once

// The graph image: a 385 x 353 picture with a drawing surface, held at the screen's resolution
// and drawn again when the window moves to a screen of another scale. What is drawn is shown
// without further calls, also when a drawing fails half-way. The picture is shown as it is whether
// the control is enabled or not, and it never takes the focus. Its description in words is its
// text alternative, and goes into the graph's files with it.

#include <QWidget>
#include <functional>
#include <memory>

#include "graph/canvas.h"
#include "graph/graph_description.h"
#include "graph/recorded_drawing.h"
#include "image/graph_files.h"
#include "image/image_canvas.h"

namespace rsq::app {

class GraphView : public QWidget {
  Q_OBJECT

 public:
  explicit GraphView(QWidget* parent);

  // Runs a drawing on the picture and shows the result; an exception of the drawing passes on
  // after what was drawn is shown.
  void Draw(const std::function<void(graph::Canvas&)>& drawing);
  // What the picture shows in words, for a screen reader and the graph's files.
  void Describe(const graph::GraphDescription& description);
  const graph::GraphDescription& Description() const { return description_; }

  // In the screen's device pixels.
  const QImage& Picture() const;
  // What the picture shows, to draw again on another surface.
  image::Drawing Shown() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Made at the screen's device ratio, and made anew when that changes.
  std::unique_ptr<image::ImageCanvas> canvas_ = std::make_unique<image::ImageCanvas>();
  graph::RecordingCanvas recorder_{*canvas_};
  graph::GraphDescription description_;
};

}  // namespace rsq::app
