#include "app/form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
#include <string_view>

#include "app/accessible_roles.h"
#include "app/colours.h"
#include "app/entry_box.h"
#include "app/form2.h"
#include "app/frame_race.h"
#include "app/graph_export.h"
#include "app/graph_view.h"
#include "app/handlers.h"
#include "app/platform.h"
#include "app/results_grid.h"
#include "app/window_common.h"
#include "graph/graph_description.h"
#include "graph/graphs.h"
#include "program_info.h"
#include "qt_text.h"
#include "runtime/decimal_separator.h"
#include "runtime/number_text.h"
#include "stats/confidence_levels.h"
#include "stats/number_entry.h"

namespace rsq::app {

TForm1* Form1 = nullptr;

namespace {

// "Please complete" with no object and no full stop, as the program has always written it: users
// and their scripts know it so.
const char* const kDataMissingMessage = "Data missing. Please complete";

// Shows a window as the program brings one up: visible (out of the task bar when it was
// minimised), in front of the program's other windows, and active. On a window that is shown
// already only the last two happen.
void BringToFront(QWidget& window) {
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  window.activateWindow();
}

// A box's text taken over into the belt, stored before it is tested. A text that does not
// convert stores nothing: its error box comes up and the box is emptied, so that Calculate cannot
// show the limits of an older value beside it. Gives the refusal of a value out of range.
template <typename TakeOver>
std::optional<std::string_view> TakeOverBox(QWidget* owner, EntryBox& box,
                                            const TakeOver& takeOver) {
  std::optional<std::string_view> refusal;
  const auto takeOverText = [&] { refusal = takeOver(box.Text()); };
  const auto emptyBox = [&box] { box.setText(QString()); };
  RunStep(owner, takeOverText, emptyBox);
  return refusal;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  InstallAccessibleRoles();
  CreateControls();
  BindEvents();
  CreateGraphActions();
  platform::WatchRegionalSettings(this, [this] { separator_.ReadFromSettings(); });
  RunHandler(this, [this] { FormCreate(this); });
}

void TForm1::BindEvents() {
  const auto bind = [this](auto* sender, auto signal, void (TForm1::*handler)(QObject*)) {
    connect(sender, signal, this, [this, sender, handler] {
      RunHandler(this, [this, sender, handler] { (this->*handler)(sender); });
    });
  };
  bind(Edit1, &EntryBox::textChanged, &TForm1::Edit1Change);
  bind(Edit2, &EntryBox::textChanged, &TForm1::Edit2Change);
  bind(Edit1, &EntryBox::Exit, &TForm1::Edit1Exit);
  bind(Edit2, &EntryBox::Exit, &TForm1::Edit2Exit);
  bind(Button1, &QPushButton::clicked, &TForm1::Button1Click);
}

void TForm1::CreateGraphActions() {
  // Window shortcuts: no control of the window uses these keys, and the focus stays where it is.
  const auto addGraphAction = [this](const QString& text, const QKeySequence& keys,
                                     void (TForm1::*handler)()) {
    auto* action = new QAction(text, this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this,
            [this, handler] { RunHandler(this, [this, handler] { (this->*handler)(); }); });
    addAction(action);
    return action;
  };
  copyGraphAction_ =
      addGraphAction(QStringLiteral("Copy graph"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                     &TForm1::CopyGraphClick);
  saveGraphAction_ = addGraphAction(QStringLiteral("Save graph as\u2026"),
                                    QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::SaveGraphClick);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  if (!Image1->geometry().contains(event->pos())) {
    event->ignore();
    return;
  }
  WaitingBeforeHiding<QMenu> menu(this);
  menu.addAction(copyGraphAction_);
  menu.addAction(saveGraphAction_);
  menu.exec(event->globalPos());
}

void TForm1::CopyGraphClick() { CopyGraph(*Image1); }

void TForm1::SaveGraphClick() { SaveGraphAs(this, *Image1, GraphFileBaseName()); }

QString TForm1::GraphFileBaseName() const {
  if (!beltShown_) return QStringLiteral("Empty confidence belt");
  QString rSquare = QString::fromStdString(ShortestText(belt_.RSquareValue));
  rSquare.replace(QLatin1Char('.'), QLatin1Char(separator_.Mark()));
  return QStringLiteral("R-square %1, %2 data").arg(rSquare).arg(belt_.NumberOfData);
}

void TForm1::closeEvent(QCloseEvent* event) {
  RunCloseHandler(*this, *event, [this](TCloseAction& Action) { FormClose(this, Action); });
}

void TForm1::FormCreate(QObject* /*Sender*/) {
  SetDefaultInputs(belt_);  // RSquareValue 0.9, NumberOfData 10
  WriteGridHeadingsAndLabels();
  WriteGridPlaceholders();
  SetDeviates(belt_);
  Grid1->setEnabled(false);
  Image1->setEnabled(false);
  DrawEmptyGraph();
}

void TForm1::Edit1Exit(QObject* /*Sender*/) {
  const auto refusal = TakeOverBox(this, *Edit1, [this](std::string_view text) {
    return TakeOverRSquare(belt_, text, separator_);
  });
  if (!refusal) return;
  ShowMessage(this, ToQString(*refusal));
  Edit1->setText(QString());
  FormCreate(this);
  // FormCreate has put the count back to 10, while the count's box may still show the count it
  // took over when the focus last left it; Calculate must not show the limits of a count no box
  // shows.
  if (const auto shownCount = AcceptedNumberOfData(Edit2->Text())) {
    belt_.NumberOfData = *shownCount;
  }
}

void TForm1::Edit2Exit(QObject* /*Sender*/) {
  // A refused count stays stored; only the box is emptied.
  const auto refusal = TakeOverBox(
      this, *Edit2, [this](std::string_view text) { return TakeOverNumberOfData(belt_, text); });
  if (!refusal) return;
  ShowMessage(this, ToQString(*refusal));
  Edit2->setText(QString());
}

void TForm1::Button1Click(QObject* /*Sender*/) {
  if (Edit1->text().isEmpty() || Edit2->text().isEmpty()) {
    ShowMessage(this, QString::fromLatin1(kDataMissingMessage));
    return;
  }
  PrepareBelt(belt_);  // from the stored values, whatever the boxes show now
  Grid1->setEnabled(true);
  for (int i = 1; i <= kLevelCount; ++i) {
    ComputeLevel(belt_, i);
    Grid1->SetCell(1, i,
                   ToQString(FormatLimit(belt_.BeltTable.LowerRSquare[i], separator_.Mark())));
    Grid1->SetCell(2, i,
                   ToQString(FormatLimit(belt_.BeltTable.UpperRSquare[i], separator_.Mark())));
  }
  DrawBeltGraph(separator_);
}

void TForm1::FormClose(QObject* /*Sender*/, TCloseAction& Action) {
  // The main window stays open and usable; only the closing window ends the program.
  Action = caNone;
  BringToFront(*Form2);
}

void TForm1::Edit1Change(QObject* /*Sender*/) {
  ResetResults();
  Grid1->setEnabled(false);
  Image1->setEnabled(false);
}

void TForm1::Edit2Change(QObject* /*Sender*/) {
  ResetResults();
  Grid1->setEnabled(false);
}

void TForm1::ResetResults() {
  for (int column = 1; column <= 2; ++column) {
    for (int row = 1; row <= kLevelCount; ++row) Grid1->SetCell(column, row, QString());
  }
  WriteGridPlaceholders();
  Image1->setEnabled(false);
  DrawEmptyGraph();
}

void TForm1::DrawEmptyGraph() {
  beltShown_ = false;
  Image1->Describe(graph::EmptyGraphDescription());
  Image1->Draw([](graph::Canvas& canvas) { graph::DrawEmptyGraph(canvas); });
}

void TForm1::DrawBeltGraph(DecimalSeparator& separator) {
  beltShown_ = true;
  Image1->Draw([this, &separator](graph::Canvas& canvas) {
    graph::DrawBeltGraph(
        canvas, belt_, [this](int row) { return Grid1->Cell(0, row).toStdString(); }, separator);
  });
  // After the drawing, which may have switched the separator.
  Image1->Describe(graph::BeltGraphDescription(
      belt_, [this](int column, int row) { return Grid1->Cell(column, row).toStdString(); },
      separator.Mark()));
}

void TForm1::WriteGridHeadingsAndLabels() {
  Grid1->SetCell(0, 0, QStringLiteral("Percentage"));
  Grid1->SetCell(1, 0, QStringLiteral("Lower"));
  Grid1->SetCell(2, 0, QStringLiteral("Upper"));
  for (const ConfidenceLevel& level : ConfidenceLevels) {
    Grid1->SetCell(0, level.number, ToQString(level.label));
  }
}

void TForm1::WriteGridPlaceholders() {
  Grid1->SetCell(1, 4, QStringLiteral("The"));
  Grid1->SetCell(2, 4, QStringLiteral("results"));
  Grid1->SetCell(1, 5, QStringLiteral("come"));
  Grid1->SetCell(2, 5, QStringLiteral("here"));
}

// The controls with their positions, texts, colours and tab order.

namespace {

// Word for word as the program has always shown it, "confidence levels of Z" (for limits), the
// unhyphenated "R square" and the two blanks included: users know the text so.
const char* const kMemoLines[] = {
    " This calculator for the confidence belt of R square is based on Fisher's ",
    " transformation of R to Z having a normal distribution with known ",
    " standard deviation.  With the help of this the confidence limits can be ",
    " calculated to provide lower and upper confidence levels of Z for",
    " various confidence levels. Back transformation will yield the lower and ",
    " upper confidence limits of R and R-square.",
};

// The window's outer rectangle, with a frame of 4 pixels and a caption of 19 around the client.
constexpr int kLeft = 282;
constexpr int kTop = 137;
constexpr int kClientWidth = 786 - 2 * 4;
constexpr int kClientHeight = 419 - 19 - 2 * 4;

QString MemoText() {
  QStringList lines;
  for (const char* line : kMemoLines) lines << QString::fromLatin1(line);
  return lines.join(QLatin1Char('\n'));
}

void SetBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette colours = widget->palette();
  colours.setColor(role, colour);
  widget->setPalette(colours);
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

void TForm1::CreateControls() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(ToQString(kProgramName));
  FallBackToLightColours(*this);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  setFont(WindowFont(logicalDpiY()));

  Memo1 = NewMemo(this, MemoText(), QStringLiteral("About this calculator"));
  SetBackground(Memo1, QPalette::Base, GradientInactiveCaption(palette()));

  Button1 = new QPushButton(QStringLiteral("Calculate"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setAutoDefault(false);
  Button1->setAccessibleName(QStringLiteral("Calculate"));

  Image1 = new GraphView(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAccessibleName(QStringLiteral("Graph of the confidence belt"));

  Grid1 = new ResultsGrid(this);
  Grid1->setObjectName(QStringLiteral("Grid1"));
  Grid1->setAccessibleName(QStringLiteral("Confidence limits of R-square"));

  Label3 = NewLabel(this, "Label3", QStringLiteral("Confidence interval"));
  Label3->setWordWrap(true);
  // "limiits" as the program has always spelled it: users know the window so.
  Label4 = NewLabel(this, "Label4", QStringLiteral("Confidence limiits of R square"));

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(1);
  Panel1->setAutoFillBackground(true);
  // Otherwise it inherits the window's button-face role and never shows its own colour.
  Panel1->setBackgroundRole(QPalette::Window);
  Panel1->setAccessibleName(QStringLiteral("Input data"));
  SetBackground(Panel1, QPalette::Window, MoneyGreen());

  // The labels' blank before the colon is the program's own, kept as users know it.
  Label1 = NewLabel(Panel1, "Label1", QStringLiteral("R-square value :"));
  Edit1 = new EntryBox(Panel1);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setAccessibleName(QStringLiteral("R-square value"));
  Label1->setBuddy(Edit1);
  Label2 = NewLabel(Panel1, "Label2", QStringLiteral("Number of data :"));
  Edit2 = new EntryBox(Panel1);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setAccessibleName(QStringLiteral("Number of data"));
  Label2->setBuddy(Edit2);
  for (QLabel* label : {Label1, Label2}) KeepTextReadableOn(*label, MoneyGreen());
  Label5 = NewLabel(this, "Label5", QStringLiteral("Input data : "));

  for (QLabel* label : {Label1, Label2, Label3, Label4, Label5}) {
    label->setAccessibleName(label->text().trimmed());
  }

  setTabOrder(Memo1, Button1);
  setTabOrder(Button1, Grid1);
  setTabOrder(Grid1, Edit1);
  setTabOrder(Edit1, Edit2);
  Memo1->setFocus();

  PlaceControls(LayoutScale(logicalDpiY()));
}

void TForm1::PlaceControls(double scale) {
  const auto place = [scale](QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(ScaledRect(left, top, width, height, scale));
  };
  place(Image1, 376, 16, 385, 353);
  place(Label3, 136, 132, 57, 26);
  place(Label4, 208, 144, 139, 13);
  place(Label5, 24, 144, 57, 13);
  place(Memo1, 16, 16, 345, 97);
  place(Button1, 24, 296, 83, 25);
  place(Grid1, 128, 160, 233, 209);
  place(Panel1, 16, 160, 105, 113);
  place(Label1, 16, 4, 78, 13);
  place(Label2, 8, 60, 79, 13);
  // Single-line labels size themselves to their text, whatever face stands in for the design's.
  for (QLabel* label : {Label1, Label2, Label4, Label5}) {
    label->resize(label->sizeHint().width(), label->height());
  }
  place(Edit1, 8, 20, 81, 21);
  place(Edit2, 8, 76, 81, 21);
  resize(ScaledRect(0, 0, kClientWidth, kClientHeight, scale).size());
  move(kLeft, kTop);
}

}  // namespace rsq::app
