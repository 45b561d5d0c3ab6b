/*
 * Turns a drawing, passed as a callback, into a picture or the bytes of a file by running it on a
 * fresh canvas of the wanted kind. GraphFile picks the writer from the format table by type.
 */
#include "image/graph_files.h"

#include <QBuffer>
#include <cmath>
#include <memory>

#include "image/image_canvas.h"
#include "image/pdf_canvas.h"
#include "image/svg_canvas.h"
#include "image/text_shapes.h"

namespace rsq::image {

namespace {

constexpr int kPixelsPerInch = 96;
constexpr double kInchesPerMetre = 1 / 0.0254;

}  // namespace

QImage PictureAt(const Drawing& drawing, double ratio) {
  ImageCanvas canvas(ratio);
  drawing(canvas);
  return canvas.Image();
}

QByteArray PngFile(const Drawing& drawing, double ratio) {
  QImage picture = PictureAt(drawing, ratio);
  // At ratio 1 this is 96 / 0.0254, rounded to 3780; at ratio 2 it is 7559, so the larger picture
  // keeps the same printed size.
  const int dotsPerMetre = static_cast<int>(std::lround(kPixelsPerInch * ratio * kInchesPerMetre));
  picture.setDotsPerMeterX(dotsPerMetre);
  picture.setDotsPerMeterY(dotsPerMetre);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes;
}

QByteArray SvgFile(const Drawing& drawing, const graph::GraphDescription& description) {
  // The canvas takes ownership of its own TextShapes, so nothing laid out is shared between files.
  SvgCanvas canvas(std::make_unique<TextShapes>());
  drawing(canvas);
  return QByteArray::fromStdString(canvas.Document(description));
}

QByteArray PdfFile(const Drawing& drawing, const graph::GraphDescription& description) {
  PdfCanvas canvas;
  drawing(canvas);
  return canvas.Document(description.Text());
}

QByteArray GraphFile(GraphFileType type, const Drawing& drawing, double pngRatio,
                     const graph::GraphDescription& description) {
  for (const GraphFileFormat& format : kGraphFileFormats) {
    if (format.type == type) return format.write(drawing, pngRatio, description);
  }
  // A type that has no entry in the table gives empty bytes.
  return {};
}

}  // namespace rsq::image
