#include "image/graph_files.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "image/image_canvas.h"
#include "image/painter_canvas.h"
#include "image/svg_canvas.h"

namespace rsq::image {

using graph::kImageHeight;
using graph::kImageWidth;

namespace {

constexpr int kPixelsPerInch = 96;
constexpr double kInchesPerMetre = 1 / 0.0254;
const char kTitle[] = "Confidence belt of Rsquare";
const char kCreator[] = "R-square calculator";

}  // namespace

QImage PictureAt(const Drawing& drawing, double ratio) {
  ImageCanvas canvas(ratio);
  drawing(canvas);
  return canvas.Image();
}

QByteArray PngFile(const Drawing& drawing, double ratio) {
  QImage picture = PictureAt(drawing, ratio);
  const int dotsPerMetre = static_cast<int>(std::lround(kPixelsPerInch * ratio * kInchesPerMetre));
  picture.setDotsPerMeterX(dotsPerMetre);
  picture.setDotsPerMeterY(dotsPerMetre);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes;
}

QByteArray SvgFile(const Drawing& drawing) {
  SvgCanvas canvas(kTitle);
  drawing(canvas);
  return QByteArray::fromStdString(canvas.Document());
}

QByteArray PdfFile(const Drawing& drawing) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    constexpr double kPointsPerPixel = 72.0 / kPixelsPerInch;
    pdf.setPageSize(QPageSize(QSizeF(kImageWidth * kPointsPerPixel, kImageHeight * kPointsPerPixel),
                              QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF());
    pdf.setResolution(kPixelsPerInch);
    pdf.setTitle(QString::fromLatin1(kTitle));
    pdf.setCreator(QString::fromLatin1(kCreator));
    QPainter painter(&pdf);
    PainterCanvas canvas(painter);
    drawing(canvas);
  }
  return bytes;
}

QByteArray GraphFile(GraphFileType type, const Drawing& drawing, double pngRatio) {
  switch (type) {
    case GraphFileType::Png:
      return PngFile(drawing, pngRatio);
    case GraphFileType::Svg:
      return SvgFile(drawing);
    case GraphFileType::Pdf:
      return PdfFile(drawing);
  }
  return {};
}

}  // namespace rsq::image
