#include "app/graph_export.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <memory>

#include "app/frame_race.h"
#include "app/graph_view.h"
#include "app/handlers.h"
#include "app/platform.h"

namespace rsq::app {

using image::GraphFileType;

namespace {

struct FileTypeEntry {
  GraphFileType type;
  const char* suffix;
  const char* filter;
};

constexpr std::array kFileTypes = {
    FileTypeEntry{GraphFileType::Png, "png", "PNG image (*.png)"},
    FileTypeEntry{GraphFileType::Svg, "svg", "SVG drawing (*.svg)"},
    FileTypeEntry{GraphFileType::Pdf, "pdf", "PDF document (*.pdf)"},
};

const FileTypeEntry& EntryOfFilter(const QString& filter) {
  const auto found = std::find_if(kFileTypes.begin(), kFileTypes.end(), [&](const auto& entry) {
    return filter == QLatin1String(entry.filter);
  });
  return found != kFileTypes.end() ? *found : kFileTypes.front();
}

// A PNG is drawn at twice the picture's size, or at the screen's ratio where that is higher.
double PngRatio(const GraphView& view) { return std::max(2.0, view.devicePixelRatioF()); }

const char kLastFolderKey[] = "graph/lastFolder";

QSettings ProgramSettings() {
  return QSettings(QStringLiteral("R-square calculator"), QStringLiteral("R-square"));
}

QString LastFolder() {
  const QString last = ProgramSettings().value(QLatin1String(kLastFolderKey)).toString();
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// Asks for the file; empty when the user cancels.
QString AskForFileName(QWidget* owner, const QString& baseName, GraphFileType& type) {
  WaitingBeforeHiding<QFileDialog> dialog(owner, QStringLiteral("Save graph as"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (const FileTypeEntry& entry : kFileTypes) filters << QLatin1String(entry.filter);
  dialog.setNameFilters(filters);
  // A name without an extension takes the chosen type's, before the dialog asks about replacing.
  dialog.setDefaultSuffix(QLatin1String(kFileTypes.front().suffix));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& filter) {
                     dialog.setDefaultSuffix(QLatin1String(EntryOfFilter(filter).suffix));
                   });
  dialog.setDirectory(LastFolder());
  dialog.selectFile(baseName + QLatin1Char('.') + QLatin1String(kFileTypes.front().suffix));
  const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  // As after a message box: the window the user came from takes the keys again.
  if (owner->isVisible()) owner->activateWindow();
  if (!accepted) return {};
  type = EntryOfFilter(dialog.selectedNameFilter()).type;
  return dialog.selectedFiles().front();
}

}  // namespace

void CopyGraph(const GraphView& view) {
  auto data = std::make_unique<QMimeData>();
  data->setImageData(view.Picture());
  data->setData(platform::SvgClipboardFormat(), image::SvgFile(view.Shown(), view.Description()));
  QApplication::clipboard()->setMimeData(data.release());
}

GraphFileType TypeOfName(const QString& path, GraphFileType chosen) {
  const QString suffix = QFileInfo(path).suffix();
  for (const FileTypeEntry& entry : kFileTypes) {
    if (suffix.compare(QLatin1String(entry.suffix), Qt::CaseInsensitive) == 0) return entry.type;
  }
  return chosen;
}

std::optional<QString> SaveGraphFile(const GraphView& view, const QString& path,
                                     GraphFileType type) {
  const auto failed = [&path](const QString& reason) {
    return QStringLiteral("Cannot save the graph as %1: %2")
        .arg(QDir::toNativeSeparators(path), reason);
  };
  // Qt cuts such a name short and reports the write as done.
  if (path.contains(QChar(0))) return failed(QStringLiteral("the name holds a null character"));
  const QByteArray bytes = image::GraphFile(type, view.Shown(), PngRatio(view), view.Description());
  // The file is written beside the target under another name and renamed over it at the end.
  // Unbuffered: Qt 6.4's commit loses an error of the buffer's last write (a full disk) and
  // renames the short file over the old one.
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
      file.write(bytes) == bytes.size() && file.commit()) {
    return std::nullopt;
  }
  const QString reason = file.errorString();
  file.cancelWriting();
  return failed(reason);
}

void SaveGraphAs(QWidget* owner, const GraphView& view, const QString& baseName) {
  GraphFileType chosen = GraphFileType::Png;
  const QString path = AskForFileName(owner, baseName, chosen);
  if (path.isEmpty()) return;
  ProgramSettings().setValue(QLatin1String(kLastFolderKey), QFileInfo(path).absolutePath());
  if (const auto failure = SaveGraphFile(view, path, TypeOfName(path, chosen))) {
    ShowErrorBox(owner, failure->toStdString());
  }
}

}  // namespace rsq::app
