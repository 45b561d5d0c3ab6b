#include "app/form2.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <string_view>

#include "app/application.h"
#include "app/colours.h"
#include "app/form1.h"
#include "app/frame_race.h"
#include "app/handlers.h"
#include "app/window_common.h"
#include "program_info.h"
#include "qt_text.h"

namespace rsq::app {

TForm2* Form2 = nullptr;

namespace {

// The window's outer top-left corner and its client area.
constexpr int kLeft = 653;
constexpr int kTop = 194;
constexpr int kClientWidth = 268;
constexpr int kClientHeight = 119;

constexpr QRect kMemoRect(16, 8, 241, 81);
constexpr QRect kFinishButtonRect(206, 97, 57, 20);
// Where the anchored button stays on every resize: its gaps to the client's right and bottom.
constexpr int kFinishButtonRightGap =
    kClientWidth - (kFinishButtonRect.x() + kFinishButtonRect.width());
constexpr int kFinishButtonBottomGap =
    kClientHeight - (kFinishButtonRect.y() + kFinishButtonRect.height());

QString MemoText() {
  const auto line = [](int blanks, std::string_view text) {
    return QString(blanks, QLatin1Char(' ')) + ToQString(text);
  };
  // "the using" as the program has always written it: users know the note so.
  return QStringList{QString(),
                     QStringLiteral("Thank you for the using the ") + ToQString(kProgramName),
                     QString(), line(11, kProgramContactAddress), line(15, kProgramWebAddress)}
      .join(QLatin1Char('\n'));
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent) {
  CreateControls();
  connect(FinishButton, &QPushButton::clicked, this,
          [this] { RunHandler(this, [this] { FinishButtonClick(FinishButton); }); });
  RunHandler(this, [this] { FormCreate(this); });
}

void TForm2::CreateControls() {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Close calculator"));
  FallBackToLightColours(*this);
  setWindowIcon(MainIcon());
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  setFont(WindowFont(logicalDpiY()));

  Memo1 = NewMemo(this, MemoText(), QStringLiteral("Closing note"));

  FinishButton = new QPushButton(QStringLiteral("Finish"), this);
  FinishButton->setObjectName(QStringLiteral("FinishButton"));
  // Enter presses it while it has the focus, as a focused button does; it is never the window's
  // default button, and no key presses it from elsewhere.
  FinishButton->setAutoDefault(true);
  FinishButton->setDefault(false);

  setTabOrder(Memo1, FinishButton);
  Memo1->setFocus();
  PlaceControls(LayoutScale(logicalDpiY()));
}

void TForm2::PlaceControls(double scale) {
  const auto place = [scale](QWidget* control, const QRect& rect) {
    control->setGeometry(ScaledRect(rect.left(), rect.top(), rect.width(), rect.height(), scale));
  };
  place(Memo1, kMemoRect);
  place(FinishButton, kFinishButtonRect);
  resize(ScaledRect(0, 0, kClientWidth, kClientHeight, scale).size());
  move(kLeft, kTop);
}

void TForm2::KeepFinishButtonAnchored() {
  const QRect gaps =
      ScaledRect(0, 0, kFinishButtonRightGap, kFinishButtonBottomGap, LayoutScale(logicalDpiY()));
  FinishButton->move(width() - gaps.width() - FinishButton->width(),
                     height() - gaps.height() - FinishButton->height());
}

void TForm2::closeEvent(QCloseEvent* event) {
  RunCloseHandler(*this, *event, [this](TCloseAction& Action) { FormClose(this, Action); });
}

void TForm2::showEvent(QShowEvent* event) {
  // Only the program's own show, from hidden to shown; not a restore from the task bar.
  if (!event->spontaneous()) RunHandler(this, [this] { FormShow(this); });
  QWidget::showEvent(event);
}

void TForm2::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  KeepFinishButtonAnchored();
}

void TForm2::FinishButtonClick(QObject* /*Sender*/) { EndProgram(); }

void TForm2::FormClose(QObject* /*Sender*/, TCloseAction& /*Action*/) {
  // The close action stays caHide: the window is hidden already when Qt applies it.
  EndProgram();
}

void TForm2::FormShow(QObject* /*Sender*/) { FinishButton->setVisible(true); }

void TForm2::FormCreate(QObject* /*Sender*/) {
  // The main window has not been shown yet, so this changes nothing at start-up.
  Form1->hide();
}

void TForm2::EndProgram() {
  // Both windows go at once; the event loop ends once this handler has returned.
  WaitBeforeHiding(Form2);
  Form2->hide();
  WaitBeforeHiding(Form1);
  Form1->hide();
  TApplication::Terminate();
}

}  // namespace rsq::app
