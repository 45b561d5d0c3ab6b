#include "app/graph_export.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <memory>

#include "app/atomic_file.h"
#include "app/frame_race.h"
#include "app/graph_view.h"
#include "app/handlers.h"
#include "app/platform.h"
#include "program_info.h"
#include "qt_text.h"

namespace rsq::app {

using image::GraphFileFormat;
using image::GraphFileType;
using image::kGraphFileFormats;

namespace {

const GraphFileFormat& FormatOfFilter(const QString& filter) {
  const auto found =
      std::find_if(kGraphFileFormats.begin(), kGraphFileFormats.end(),
                   [&](const auto& format) { return filter == QLatin1String(format.filter); });
  return found != kGraphFileFormats.end() ? *found : kGraphFileFormats.front();
}

// A PNG is drawn at twice the picture's size, or at the screen's ratio where that is higher.
double PngRatio(const GraphView& view) { return std::max(2.0, view.devicePixelRatioF()); }

const char kLastFolderKey[] = "graph/lastFolder";

QSettings ProgramSettings() {
  return QSettings(ToQString(kProgramName), QStringLiteral("R-square"));
}

QString LastFolder() {
  const QString last = ProgramSettings().value(QLatin1String(kLastFolderKey)).toString();
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// The name the dialog itself returned, the one it asked about replacing. A desktop's own dialog
// (GTK, the portal, KDE), shown in place of Qt's, returns the name as typed, to which QFileDialog
// adds the chosen type's extension only afterwards; Qt's own dialog and Windows' add it before.
QString NameTheDialogAskedAbout(QFileDialog& dialog) {
  if (!dialog.testAttribute(Qt::WA_DontShowOnScreen)) return dialog.selectedFiles().value(0);
  const QString suffix = dialog.defaultSuffix();
  dialog.setDefaultSuffix(QString());
  const QString returned = dialog.selectedFiles().value(0);
  dialog.setDefaultSuffix(suffix);
  return returned;
}

// Whether the file at `path` may be replaced: it is not there, the dialog asked already, or the
// user answers Yes to the question Qt's own dialog asks.
bool MayReplace(QWidget* owner, QFileDialog& dialog, const QString& path) {
  if (!QFileInfo::exists(path) || NameTheDialogAskedAbout(dialog) == path) return true;
  WaitingBeforeHiding<QMessageBox> question(
      QMessageBox::Warning, dialog.windowTitle(),
      QStringLiteral("%1 already exists.\nDo you want to replace it?")
          .arg(QFileInfo(path).fileName()),
      QMessageBox::Yes | QMessageBox::No, owner);
  question.setTextFormat(Qt::PlainText);
  question.setDefaultButton(QMessageBox::No);
  const bool replace = question.exec() == QMessageBox::Yes;
  if (owner->isVisible()) owner->activateWindow();
  return replace;
}

// Asks for the file; empty when the user cancels.
QString AskForFileName(QWidget* owner, const QString& baseName, GraphFileType& type) {
  WaitingBeforeHiding<QFileDialog> dialog(owner, QStringLiteral("Save graph as"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (const GraphFileFormat& format : kGraphFileFormats) filters << QLatin1String(format.filter);
  dialog.setNameFilters(filters);
  // A name without an extension takes the chosen type's, before the dialog asks about replacing.
  dialog.setDefaultSuffix(QLatin1String(kGraphFileFormats.front().suffix));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& filter) {
                     dialog.setDefaultSuffix(QLatin1String(FormatOfFilter(filter).suffix));
                   });
  dialog.setDirectory(LastFolder());
  dialog.selectFile(baseName + QLatin1Char('.') + QLatin1String(kGraphFileFormats.front().suffix));
  for (;;) {
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // As after a message box: the window the user came from takes the keys again.
    if (owner->isVisible()) owner->activateWindow();
    if (!accepted) return {};
    const QFileInfo chosen(dialog.selectedFiles().front());
    if (MayReplace(owner, dialog, chosen.filePath())) {
      type = FormatOfFilter(dialog.selectedNameFilter()).type;
      return chosen.filePath();
    }
    // No: back to the dialog, as Qt's own stays open.
    dialog.selectNameFilter(dialog.selectedNameFilter());
    dialog.setDirectory(chosen.absolutePath());
    dialog.selectFile(chosen.fileName());
  }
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
  for (const GraphFileFormat& format : kGraphFileFormats) {
    if (suffix.compare(QLatin1String(format.suffix), Qt::CaseInsensitive) == 0) return format.type;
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
  if (const auto reason = WriteFileAtomically(path, bytes)) return failed(*reason);
  return std::nullopt;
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
