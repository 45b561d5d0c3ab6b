#pragma once

// Copy graph and Save graph as…: the picture the graph shows, as it shows it, on the clipboard
// and in a PNG, SVG or PDF file. Neither touches the picture, the results or the separator.

#include <QString>
#include <optional>

#include "image/graph_files.h"

class QByteArray;
class QWidget;

namespace rsq::app {

class GraphView;

// The image at the screen's device pixels and, beside it, the SVG.
void CopyGraph(const GraphView& view);

// Asks for a file with the desktop's own save dialog, in the folder last used, offering
// `baseName` with the chosen type's extension, and writes the graph there. A failure is shown in
// the error box with the file's name and the reason; cancelling does nothing.
void SaveGraphAs(QWidget* owner, const GraphView& view, const QString& baseName);

// The type a name asks for by its extension (.png, .svg, .pdf, in any case), else `chosen`.
image::GraphFileType TypeOfName(const QString& path, image::GraphFileType chosen);

// Writes the graph to `path` atomically; gives the message for a failure, after which the file is
// as it was and no temporary file is left.
std::optional<QString> SaveGraphFile(const GraphView& view, const QString& path,
                                     image::GraphFileType type);

}  // namespace rsq::app
