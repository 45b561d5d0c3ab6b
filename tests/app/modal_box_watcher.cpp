/*
 * Polls for the active modal widget, records a new one through Describe and presses the closing
 * key on it until it is gone or its tries run out. The current box and its try count carry over
 * between polls, so a box that stays up is recorded once.
 */
#include "modal_box_watcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace rsq::app::uitest {
namespace {

constexpr int kPollMilliseconds = 5;
constexpr int kKeyTries = 3;

ShownBox Describe(QWidget* modal) {
  ShownBox shown;
  shown.title = modal->windowTitle();
  shown.frame = modal->frameGeometry();
  if (modal->screen() != nullptr) shown.screenArea = modal->screen()->availableGeometry();
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    shown.text = box->text();
    shown.icon = box->icon();
    for (QAbstractButton* button : box->buttons()) shown.buttons << button->text();
    shown.defaultIsEscape =
        box->defaultButton() != nullptr &&
        static_cast<QAbstractButton*>(box->defaultButton()) == box->escapeButton();
  } else {
    shown.text = QStringLiteral("<not a message box: %1>").arg(modal->metaObject()->className());
  }
  return shown;
}

}  // namespace

ModalBoxWatcher::ModalBoxWatcher() {
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start(kPollMilliseconds);
}

std::vector<ShownBox> ModalBoxWatcher::Take() {
  std::vector<ShownBox> taken;
  taken.swap(shown_);
  return taken;
}

void ModalBoxWatcher::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || !modal->isVisible()) return;
  // A file dialog is the test's own to drive: Enter would save a file somewhere.
  if (qobject_cast<QFileDialog*>(modal) != nullptr) return;
  // Asked before the box is recorded. An answer that returns false is kept for the next box, while
  // this one is recorded and closed as usual.
  if (modal != current_ && answer_ && answer_(*modal)) {
    answer_ = nullptr;
    return;
  }
  if (modal != current_) {
    current_ = modal;
    triesOnCurrent_ = 0;
    shown_.push_back(Describe(modal));
    ++shownInAll_;
  }
  // With three tries, polls one to three press the key and the fourth rejects or closes the box.
  if (++triesOnCurrent_ <= kKeyTries) {
    QTest::keyClick(modal, closingKey_);
    if (!modal->isVisible()) {
      shown_.back().closedByKey = true;
      // Forgetting the pointer lets a later box at the same address count as new.
      current_ = nullptr;
    }
    return;
  }
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
  } else {
    modal->close();
  }
  current_ = nullptr;
}

}  // namespace rsq::app::uitest
