/*
 * Turns exceptions that leave a handler, or one step of it, into modal boxes, so that control goes
 * back to Qt normally. RunCloseHandler goes through RunHandler, which is RunStep with nothing to
 * do afterwards. RunStep reports through ShowErrorBox, which tries the system's box first and
 * falls back on ShowModal, the path ShowMessage takes directly. The caption is worked out from the
 * executable's path for each box.
 */
#include "app/handlers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <exception>
#include <string>

#include "app/frame_race.h"
#include "app/platform.h"
#include "qt_text.h"
#include "runtime/errors.h"

namespace rsq::app {
namespace {

class CentredMessageBox : public QMessageBox {
 public:
  CentredMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                    const QString& text)
      : QMessageBox(owner) {
    setIcon(icon);
    setWindowTitle(title);
    setTextFormat(Qt::PlainText);
    setText(text);
    QPushButton* ok = addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    setDefaultButton(ok);
    setEscapeButton(ok);
  }

 protected:
  // Every way the box closes (its button, Enter, Escape, the title bar) ends in this hide.
  void setVisible(bool visible) override {
    // The wait comes before the base class call, while the box is still on the screen; hiding a
    // box that is not visible skips it.
    if (!visible && isVisible()) WaitBeforeHiding(this);
    QMessageBox::setVisible(visible);
  }

  void showEvent(QShowEvent* event) override {
    // The base class settles the size here; only then can the box be centred.
    QMessageBox::showEvent(event);
    if (const QScreen* target = screen()) {
      const QRect area = target->availableGeometry();
      // A frame of 300 x 120 on an area of 1920 x 1040 at the origin, whose centre is (959, 519),
      // goes to (809, 459).
      move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
  }
};

void ShowModal(QWidget* owner, QMessageBox::Icon icon, const QString& text) {
  CentredMessageBox box(owner, icon, ApplicationTitle(), text);
  box.exec();
  // Not every desktop hands the activation back to the owner when the box goes.
  if (owner != nullptr && owner->isVisible()) owner->activateWindow();
}

}  // namespace

void RunHandler(QWidget* owner, const std::function<void()>& handler) noexcept {
  RunStep(owner, handler, [] {});
}

void RunStep(QWidget* owner, const std::function<void()>& step,
             const std::function<void()>& afterError) {
  try {
    step();
    return;
  } catch (const Exception& error) {
    ShowErrorBox(owner, error.Message());
  } catch (const std::exception& error) {
    ShowErrorBox(owner, error.what());
  }
  // Reached only after a caught exception, once its box is closed. It stands outside the try, so
  // an exception of afterError itself goes to the caller.
  afterError();
}

void RunCloseHandler(QWidget& window, QCloseEvent& event,
                     const std::function<void(TCloseAction&)>& handler) {
  // Set before the handler runs: one that throws without changing it still lets the window close,
  // after the error box.
  TCloseAction Action = caHide;
  RunHandler(&window, [&handler, &Action] { handler(Action); });
  if (Action == caNone) {
    event.ignore();
  } else {
    // Qt hides the window once this returns.
    WaitBeforeHiding(&window);
    event.accept();
  }
}

void ShowMessage(QWidget* owner, const QString& text) {
  ShowModal(owner, QMessageBox::NoIcon, text);
}

void ShowErrorBox(QWidget* owner, std::string_view message) {
  const QString text = ToQString(ErrorBoxText(message));
  if (platform::ShowSystemErrorBox(owner, ApplicationTitle(), text)) return;
  ShowModal(owner, QMessageBox::Critical, text);
}

QString ApplicationTitleFromPath(const QString& executablePath) {
  // A path without a slash is taken whole as the file name.
  const QString fileName = executablePath.section(QLatin1Char('/'), -1);
  const QString stem = fileName.section(QLatin1Char('.'), 0, 0);
  if (stem.isEmpty()) return stem;
  return stem.left(1) + stem.mid(1).toLower();
}

QString ApplicationTitle() {
  return ApplicationTitleFromPath(QCoreApplication::applicationFilePath());
}

}  // namespace rsq::app
