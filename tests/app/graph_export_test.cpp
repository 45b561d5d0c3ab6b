// Copy graph and Save graph as…: the picture the window shows, on the clipboard and in files, by
// the window's keys and through the save dialog, and what a failed save leaves.

#include "app/graph_export.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <functional>
#include <iostream>

#include "app/graph_view.h"
#include "app/platform.h"
#include "app/results_grid.h"
#include "graph/graphs.h"
#include "image/image_canvas.h"
#include "runtime/decimal_separator.h"
#include "support/belts.h"
#include "window_test.h"

namespace rsq::app::uitest {
namespace {

using image::GraphFileType;

// The worked example's belt drawn straight from the computation at a device ratio.
QImage BeltPictureAt(double ratio) {
  image::ImageCanvas canvas(ratio);
  DecimalSeparator separator('.');
  graph::DrawBeltGraph(canvas, testing_support::ComputedBelt(0.9, 10), testing_support::LevelLabel,
                       separator);
  return canvas.Image();
}

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList FilesIn(const QString& folder) {
  // System: links that point nowhere too.
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

// A symbolic link at `link` to `target`, as the system makes and shows one; false where it
// cannot. Wine shows a link that points nowhere as no file at all, where Windows shows the link.
bool MakeSymbolicLink(const QString& target, const QString& link) {
#ifdef _WIN32
  const auto* name = reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(link).utf16());
  if (CreateSymbolicLinkW(
          name, reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target).utf16()),
          SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) == 0) {
    return false;
  }
  const DWORD attributes = GetFileAttributesW(name);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return true;
  }
  DeleteFileW(name);
  return false;
#else
  return symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
#endif
}

class GraphExportTest : public WindowTest {
 protected:
  static void SetUpTestSuite() {
    // The dialog drawn by Qt, so that a test can drive it on every platform; the settings (the
    // folder last used) in a place of the tests' own.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QStandardPaths::setTestModeEnabled(true);
  }

  // Presses Ctrl+S with the focus where it is and hands the save dialog to `act`, which must
  // close it; false if no dialog came up. Returns once the window is active again.
  bool SaveThroughDialog(const std::function<void(QFileDialog&)>& act) {
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible() || shown) return;
      shown = true;
      poll.stop();
      act(*dialog);
      if (dialog->isVisible()) {
        ADD_FAILURE() << "the save dialog stayed open";
        dialog->reject();
      }
    });
    poll.start(5);
    PressKey(Qt::Key_S, Qt::ControlModifier);
    WaitUntilActive();
    return shown;
  }

  static QString OfferedName(QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
  }

  // Types the name and chooses the type as a user does, then presses Save.
  static void SaveAs(QFileDialog& dialog, const QString& name, int typeIndex = 0) {
    // The dialog opens on the first type; each Down chooses the next, as a user does.
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    for (int i = 0; i < typeIndex; ++i) QTest::keyClick(types, Qt::Key_Down);
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
    // The Save button's own path, the dialog's overwrite question included.
    static_cast<QDialog&>(dialog).accept();
  }

  QTemporaryDir folder_{QDir::tempPath() + QStringLiteral("/Grafiken \u00e4 \u56f3-XXXXXX")};
};

TEST_F(GraphExportTest, CopyPutsTheGraphAsShownOnTheClipboardAndLeavesTheWindowAlone) {
  if (!ClipboardAvailable()) GTEST_SKIP() << kNoClipboard;
  Calculate("0.9", "10");
  Edit2().setFocus();
  const GridTexts grid = ShownGrid();
  PressKey(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(qvariant_cast<QImage>(copied->imageData()).convertToFormat(QImage::Format_RGB32),
            BeltPictureAt(1.0));
  const QString svg = QString::fromUtf8(copied->data(platform::SvgClipboardFormat()));
  EXPECT_TRUE(svg.contains(QStringLiteral(">0.99</text>"))) << svg.left(200).toStdString();
  EXPECT_EQ(QApplication::focusWidget(), &Edit2());
  EXPECT_EQ(ShownGrid(), grid);
  EXPECT_EQ(ShownPicture(), BeltPictureAt(1.0));
  EXPECT_EQ(Form().Separator().Mark(), '.');

  // After an edit the results are reset: the empty graph is what is copied.
  TypeInto(Edit1(), QStringLiteral("0.5"));
  PressKey(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
            EmptyGraphPicture());
  EXPECT_EQ(Edit1().Text(), "0.5");
}

TEST_F(GraphExportTest, SaveOffersANameThatSaysWhatTheGraphHolds) {
  struct Case {
    const char* rSquare;
    const char* numberOfData;
    char separatorAtSave;
    const char* offered;
  };
  for (const Case& c : {Case{nullptr, nullptr, '.', "Empty confidence belt.png"},
                        Case{"0.9", "10", '.', "R-square 0.9, 10 data.png"},
                        Case{"0.9", "10", ',', "R-square 0,9, 10 data.png"},
                        Case{"0.123456", "250", '.', "R-square 0.123456, 250 data.png"}}) {
    if (c.rSquare != nullptr)
      Calculate(QString::fromLatin1(c.rSquare), QString::fromLatin1(c.numberOfData));
    const DecimalSeparator before = Form().Separator();
    Form().Separator() = DecimalSeparator(c.separatorAtSave);
    QString offered;
    ASSERT_TRUE(SaveThroughDialog([&](QFileDialog& dialog) {
      offered = OfferedName(dialog);
      dialog.reject();
    }));
    EXPECT_EQ(offered, QString::fromLatin1(c.offered));
    EXPECT_EQ(Form().Separator().Mark(), c.separatorAtSave) << "saving touched the separator";
    Form().Separator() = before;
  }
}

TEST_F(GraphExportTest, SaveWritesTheTypeTheNameOrTheFilterAsks) {
  Calculate("0.9", "10");
  Edit1().setFocus();
  struct Case {
    const char* typed;
    int filter;  // PNG, SVG, PDF
    const char* written;
    const char* startsWith;
  };
  for (const Case& c :
       {Case{"belt", 0, "belt.png", "\x89PNG"}, Case{"belt", 1, "belt.svg", "<?xml"},
        Case{"belt", 2, "belt.pdf", "%PDF"}, Case{"other.PDF", 0, "other.PDF", "%PDF"},
        Case{"vector.svg", 2, "vector.svg", "<?xml"}}) {
    const QString typed = folder_.filePath(QString::fromLatin1(c.typed));
    ASSERT_TRUE(SaveThroughDialog([&](QFileDialog& dialog) { SaveAs(dialog, typed, c.filter); }));
    EXPECT_TRUE(Contents(folder_.filePath(QString::fromLatin1(c.written))).startsWith(c.startsWith))
        << c.typed << " as filter " << c.filter;
    EXPECT_EQ(QApplication::focusWidget(), &Edit1());
  }
  EXPECT_EQ(FilesIn(folder_.path()),
            QStringList({"belt.pdf", "belt.png", "belt.svg", "other.PDF", "vector.svg"}));

  // The PNG is the belt drawn at twice its size, whatever the window's picture is scaled to.
  QImage png;
  ASSERT_TRUE(png.load(folder_.filePath(QStringLiteral("belt.png")), "PNG"));
  EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), BeltPictureAt(2.0));

  // The next save starts in the folder last used.
  QString directory;
  ASSERT_TRUE(SaveThroughDialog([&](QFileDialog& dialog) {
    directory = dialog.directory().absolutePath();
    dialog.reject();
  }));
  EXPECT_EQ(directory, QDir(folder_.path()).absolutePath());
  EXPECT_TRUE(TakeBoxes().empty());
}

// An SVG's <title> and <desc> together, as a screen reader reads them.
QString TitleAndDesc(const QByteArray& svg) {
  QXmlStreamReader reader(svg);
  QStringList words;
  while (reader.readNextStartElement()) {
    if (reader.name() == QLatin1String("svg")) continue;
    const bool said =
        reader.name() == QLatin1String("title") || reader.name() == QLatin1String("desc");
    const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
    if (said) words << text;
  }
  return words.join(QLatin1Char(' '));
}

// What the window tells a screen reader about the graph goes with the graph into its files.
TEST_F(GraphExportTest, TheSavedDrawingSaysWhatTheWindowSaysOfTheGraph) {
  for (const bool calculated : {false, true}) {
    if (calculated) Calculate("0.9", "10");
    const QString shown = Image1().accessibleDescription();
    EXPECT_TRUE(shown.startsWith(calculated ? "Confidence belt of R-square 0.9 from 10 data. 50 "
                                              "percent: lower limit 0"
                                            : "Empty: "))
        << shown.toStdString();
    const QString path = folder_.filePath(QStringLiteral("belt.svg"));
    ASSERT_EQ(SaveGraphFile(Image1(), path, GraphFileType::Svg), std::nullopt);
    EXPECT_EQ(TitleAndDesc(Contents(path)), shown);
  }
}

TEST_F(GraphExportTest, AnExistingFileIsReplacedOnlyAfterTheDialogAsks) {
  Calculate("0.9", "10");
  const QString target = folder_.filePath(QStringLiteral("belt.png"));
  Write(target, "kept");
  // The dialog's question answered with Enter, which is No.
  ASSERT_TRUE(SaveThroughDialog([&](QFileDialog& dialog) {
    SaveAs(dialog, target);
    EXPECT_TRUE(dialog.isVisible()) << "the dialog closed without the answer Yes";
    dialog.reject();
  }));
  const std::vector<ShownBox> asked = TakeBoxes();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked.front().text.contains(QStringLiteral("already exists")));
  EXPECT_EQ(Contents(target), "kept");

  // Now answered Yes, as soon as the question is up.
  bool askedAgain = false;
  ASSERT_TRUE(SaveThroughDialog([&](QFileDialog& dialog) {
    AnswerNextBoxWith([&dialog, &askedAgain](QWidget& box) {
      auto* question = qobject_cast<QMessageBox*>(&box);
      if (question == nullptr || question->parentWidget() != &dialog) return false;
      askedAgain = true;
      question->button(QMessageBox::Yes)->click();
      return true;
    });
    SaveAs(dialog, target);
  }));
  EXPECT_TRUE(askedAgain);
  EXPECT_TRUE(TakeBoxes().empty()) << "asked again after the dialog's question";
  EXPECT_TRUE(Contents(target).startsWith("\x89PNG"));
  EXPECT_EQ(FilesIn(folder_.path()), QStringList({"belt.png"}));
}

TEST_F(GraphExportTest, CancellingTheDialogDoesNothing) {
  Calculate("0.9", "10");
  const GridTexts grid = ShownGrid();
  ASSERT_TRUE(SaveThroughDialog([&](QFileDialog& dialog) {
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(folder_.filePath(QStringLiteral("belt.png")));
    dialog.reject();
  }));
  EXPECT_TRUE(FilesIn(folder_.path()).isEmpty());
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(ShownGrid(), grid);
}

// What a failed save leaves: a message naming the file and the reason, the file as it was, no
// temporary file beside it.
TEST_F(GraphExportTest, AFailedSaveSaysWhyAndLeavesNothingBehind) {
  Calculate("0.9", "10");
  const QString longName = QString(300, QLatin1Char('x')) + QStringLiteral(".png");
  // A folder that is not there, characters the system forbids, a name longer than it allows.
  const QStringList names = {
      QStringLiteral("no such folder/belt.png"),
#ifdef _WIN32
      QStringLiteral("a<b>.png"),
      QStringLiteral("a|b.svg"),
#else
      QStringLiteral("a") + QChar(0) + QStringLiteral("b.png"),
#endif
      longName,
  };
  for (const QString& name : names) {
    const QString path = folder_.filePath(name);
    const auto failure = SaveGraphFile(Image1(), path, GraphFileType::Png);
    ASSERT_TRUE(failure.has_value()) << name.toStdString();
    EXPECT_TRUE(failure->startsWith(QStringLiteral("Cannot save the graph as ") +
                                    QDir::toNativeSeparators(path) + QStringLiteral(": ")))
        << failure->toStdString();
    EXPECT_GT(failure->size(), QStringLiteral("Cannot save the graph as : ").size() + path.size())
        << "no reason given";
    EXPECT_TRUE(FilesIn(folder_.path()).isEmpty()) << failure->toStdString();
  }
  // A path of letters beyond ASCII is an ordinary one.
  const QString letters = folder_.filePath(QStringLiteral("K\u00f6rper \u03c1\u00b2 \u56f3.svg"));
  EXPECT_EQ(SaveGraphFile(Image1(), letters, GraphFileType::Svg), std::nullopt);
  EXPECT_TRUE(Contents(letters).startsWith("<?xml"));
}

// A name as long as the system allows is saved, and replaced, as a short one is.
TEST_F(GraphExportTest, SavingAgainReplacesTheFileWhateverTheNameLength) {
  Calculate("0.9", "10");
  for (const QString& name :
       {QStringLiteral("belt.png"), QString(246, QLatin1Char('x')) + QStringLiteral(".png")}) {
    const QString path = folder_.filePath(name);
    for (const char* earlier : {"none", "the earlier graph"}) {
      if (QByteArray(earlier) != "none") Write(path, earlier);
      EXPECT_EQ(SaveGraphFile(Image1(), path, GraphFileType::Png), std::nullopt)
          << name.size() << " characters over " << earlier;
      EXPECT_TRUE(Contents(path).startsWith("\x89PNG"));
      EXPECT_EQ(FilesIn(folder_.path()), QStringList({name}));
    }
    QFile::remove(path);
  }
}

// A link at the name (one planted in a shared folder) is not followed: the save is refused, the
// link stays and nothing is written where it points.
TEST_F(GraphExportTest, ALinkAtTheNameIsRefusedNotFollowed) {
  Calculate("0.9", "10");
  const QString link = folder_.filePath(QStringLiteral("belt.png"));
  struct Case {
    const char* pointsTo;
    const char* holding;  // nullptr: nothing there
  };
  int tried = 0;
  for (const Case& c : {Case{"elsewhere.png", nullptr}, Case{"theirs.png", "their file"}}) {
    const QString pointed = folder_.filePath(QString::fromLatin1(c.pointsTo));
    if (c.holding != nullptr) Write(pointed, c.holding);
    if (!MakeSymbolicLink(pointed, link)) {
      std::cout << "no link to " << c.pointsTo << " that the system shows as one\n";
      QFile::remove(pointed);
      continue;
    }
    ++tried;
    const auto failure = SaveGraphFile(Image1(), link, GraphFileType::Png);
    ASSERT_TRUE(failure.has_value()) << c.pointsTo;
    EXPECT_TRUE(failure->startsWith(QStringLiteral("Cannot save the graph as ") +
                                    QDir::toNativeSeparators(link) + QStringLiteral(": ")))
        << failure->toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(pointed).absoluteFilePath());
    EXPECT_EQ(Contents(pointed), c.holding != nullptr ? QByteArray(c.holding) : QByteArray());
    EXPECT_EQ(FilesIn(folder_.path()),
              c.holding != nullptr ? QStringList({"belt.png", QString::fromLatin1(c.pointsTo)})
                                   : QStringList({"belt.png"}));
    QFile::remove(link);
    QFile::remove(pointed);
  }
  if (tried == 0) GTEST_SKIP() << "the system makes no links here";
}

// Run by app.graph_save_disks inside a mount namespace of its own: RSQ_FULL_DISK is a tmpfs of
// 64 KiB, RSQ_READ_ONLY_FOLDER a read-only one.
TEST_F(GraphExportTest, AFullDiskOrAReadOnlyFolderKeepTheFileAsItWas) {
  const QString fullDisk = qEnvironmentVariable("RSQ_FULL_DISK");
  const QString readOnly = qEnvironmentVariable("RSQ_READ_ONLY_FOLDER");
  if (fullDisk.isEmpty() || readOnly.isEmpty()) GTEST_SKIP() << "run by app.graph_save_disks";
  Calculate("0.9", "10");
  const QString kept = fullDisk + QStringLiteral("/belt.png");
  Write(kept, "the earlier graph");
  // The rest of the disk filled up: to the last block, then but for room for a part of the file,
  // where the write falls short.
  QFile filler(fullDisk + QStringLiteral("/filler"));
  ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
  const QByteArray block(4096, 'x');
  while (filler.write(block) == block.size()) {
  }
  const qint64 full = filler.size();
  for (const qint64 room : {qint64{0}, qint64{8192}}) {
    ASSERT_TRUE(filler.resize(full - room));
    const auto failure = SaveGraphFile(Image1(), kept, GraphFileType::Png);
    ASSERT_TRUE(failure.has_value()) << room << " bytes free";
    EXPECT_TRUE(failure->contains(kept)) << failure->toStdString();
    EXPECT_TRUE(failure->contains(QLatin1String("No space left on device"), Qt::CaseInsensitive))
        << room << " bytes free: " << failure->toStdString();
    EXPECT_EQ(Contents(kept), "the earlier graph");
    EXPECT_EQ(FilesIn(fullDisk), QStringList({"belt.png", "filler"}));
  }
  filler.close();
  const QString inReadOnly = readOnly + QStringLiteral("/belt.png");
  const auto failure = SaveGraphFile(Image1(), inReadOnly, GraphFileType::Png);
  ASSERT_TRUE(failure.has_value());
  EXPECT_TRUE(failure->contains(inReadOnly)) << failure->toStdString();
  EXPECT_TRUE(failure->contains(QLatin1String("Read-only file system"), Qt::CaseInsensitive))
      << failure->toStdString();
  EXPECT_TRUE(FilesIn(readOnly).isEmpty());
}

// Run by app.graph_save_fsync with every flush to the disk failing (fsync_failure.c).
TEST_F(GraphExportTest, AFailedFlushToTheDiskKeepsTheFileAsItWas) {
  if (qEnvironmentVariable("RSQ_FAIL_FSYNC") != QLatin1String("EIO")) {
    GTEST_SKIP() << "run by app.graph_save_fsync";
  }
  Calculate("0.9", "10");
  const QString kept = folder_.filePath(QStringLiteral("belt.png"));
  Write(kept, "the earlier graph");
  const auto failure = SaveGraphFile(Image1(), kept, GraphFileType::Png);
  ASSERT_TRUE(failure.has_value());
  EXPECT_TRUE(failure->endsWith(QStringLiteral(": Input/output error"))) << failure->toStdString();
  EXPECT_EQ(Contents(kept), "the earlier graph");
  EXPECT_EQ(FilesIn(folder_.path()), QStringList({"belt.png"}));
}

}  // namespace
}  // namespace rsq::app::uitest
