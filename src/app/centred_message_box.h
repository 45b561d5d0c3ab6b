#pragma once

// A modal message box with one "OK" button, which Enter and Escape both press, placed in the
// centre of its screen rather than over its owner.

#include <QMessageBox>

namespace rsq::app {

class CentredMessageBox : public QMessageBox {
 public:
  CentredMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                    const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace rsq::app
