#pragma once

// The closing window: a short thank-you note and the Finish button. A request to close the main
// window brings it up instead of closing that window; Finish, or closing this window, ends the
// program:
//
//   close request on Form1 ──> TForm1::FormClose: stays open, shows Form2
//   Finish / close request on Form2 ──> Form2 hidden, Form1 hidden, termination requested
//
// It is not modal, keeps no state of its own, and reaches both windows through the program-wide
// variables Form1 and Form2.

#include <QWidget>

#include "app/handlers.h"

class QPlainTextEdit;
class QPushButton;

namespace rsq::app {

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  void FinishButtonClick(QObject* Sender);
  void FormClose(QObject* Sender, TCloseAction& Action);
  void FormShow(QObject* Sender);
  void FormCreate(QObject* Sender);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  void PlaceControls(double scale);
  void KeepFinishButtonAnchored();
  static void EndProgram();

  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* FinishButton = nullptr;
};

// The program's one closing window, from its creation on; null before and after.
extern TForm2* Form2;

}  // namespace rsq::app
