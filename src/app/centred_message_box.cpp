#include "app/centred_message_box.h"

#include <QPushButton>
#include <QScreen>

namespace rsq::app {

CentredMessageBox::CentredMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title,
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

void CentredMessageBox::showEvent(QShowEvent* event) {
  // The base class settles the size here; only then can the box be centred.
  QMessageBox::showEvent(event);
  if (const QScreen* target = screen()) {
    const QRect area = target->availableGeometry();
    move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }
}

}  // namespace rsq::app
