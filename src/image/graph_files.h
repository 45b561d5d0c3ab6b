#pragma once

// The graph as a file: a PNG drawn at a larger size, or SVG and PDF drawn as shapes and real text,
// each from a drawing on a canvas that starts white. The SVG and the PDF carry the graph's
// description, which the window gives the graph as its text alternative, as their title.

#include <QByteArray>
#include <QImage>
#include <array>
#include <functional>

#include "graph/canvas.h"
#include "graph/graph_description.h"

namespace rsq::image {

using Drawing = std::function<void(graph::Canvas&)>;

enum class GraphFileType { Png, Svg, Pdf };

// The picture drawn at `ratio` times its size, not scaled up from a smaller one.
QImage PictureAt(const Drawing& drawing, double ratio);

// A PNG of the picture at `ratio`, whose resolution makes it 385 x 353 pixels of 1/96 inch.
QByteArray PngFile(const Drawing& drawing, double ratio);
// 385 x 353 user units, one a picture pixel; the description's title and details as its <title>
// and <desc>.
QByteArray SvgFile(const Drawing& drawing, const graph::GraphDescription& description);
// One page the size of the picture at 96 pixels per inch; the whole description as its title.
QByteArray PdfFile(const Drawing& drawing, const graph::GraphDescription& description);

// What the program knows of each type: its names' suffix, the save dialog's filter for it and its
// writer, which draws a PNG at `pngRatio`. In the order the save dialog offers them.
struct GraphFileFormat {
  GraphFileType type;
  const char* suffix;  // without the dot
  const char* filter;
  QByteArray (*write)(const Drawing& drawing, double pngRatio,
                      const graph::GraphDescription& description);
};

inline constexpr std::array kGraphFileFormats = {
    GraphFileFormat{GraphFileType::Png, "png", "PNG image (*.png)",
                    [](const Drawing& drawing, double pngRatio, const graph::GraphDescription&) {
                      return PngFile(drawing, pngRatio);
                    }},
    GraphFileFormat{GraphFileType::Svg, "svg", "SVG drawing (*.svg)",
                    [](const Drawing& drawing, double, const graph::GraphDescription& description) {
                      return SvgFile(drawing, description);
                    }},
    GraphFileFormat{GraphFileType::Pdf, "pdf", "PDF document (*.pdf)",
                    [](const Drawing& drawing, double, const graph::GraphDescription& description) {
                      return PdfFile(drawing, description);
                    }},
};

QByteArray GraphFile(GraphFileType type, const Drawing& drawing, double pngRatio,
                     const graph::GraphDescription& description);

}  // namespace rsq::image
