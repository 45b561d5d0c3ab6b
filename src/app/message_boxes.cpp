#include "app/message_boxes.h"

#include <string>

#include "app/application_title.h"
#include "app/centred_message_box.h"
#include "runtime/errors.h"

namespace rsq::app {
namespace {

void ShowModal(QWidget* owner, QMessageBox::Icon icon, const QString& text) {
  CentredMessageBox box(owner, icon, ApplicationTitle(), text);
  box.exec();
  // Not every desktop hands the activation back to the owner when the box goes.
  if (owner != nullptr && owner->isVisible()) owner->activateWindow();
}

}  // namespace

void ShowMessage(QWidget* owner, const QString& text) {
  ShowModal(owner, QMessageBox::NoIcon, text);
}

void ShowErrorBox(QWidget* owner, std::string_view message) {
  ShowModal(owner, QMessageBox::Critical, QString::fromStdString(ErrorBoxText(message)));
}

}  // namespace rsq::app
