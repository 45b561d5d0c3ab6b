#include "app/form1.h"

#include <QCloseEvent>
#include <QPushButton>
#include <string_view>

#include "app/accessible_roles.h"
#include "app/close_action.h"
#include "app/entry_box.h"
#include "app/form2.h"
#include "app/graph_view.h"
#include "app/handler_guard.h"
#include "app/message_boxes.h"
#include "app/results_grid.h"
#include "app/window_show.h"
#include "graph/graphs.h"
#include "runtime/decimal_separator.h"
#include "stats/confidence_levels.h"
#include "stats/number_entry.h"

namespace rsq::app {

TForm1* Form1 = nullptr;

namespace {

const char* const kDataMissingMessage = "Data missing. Please complete";

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  InstallAccessibleRoles();
  CreateControls();
  BindEvents();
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

void TForm1::closeEvent(QCloseEvent* event) {
  RunCloseHandler(*this, *event, [this](TCloseAction& Action) { FormClose(this, Action); });
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) ReadDecimalSeparatorFromSettings();
  QWidget::changeEvent(event);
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
  // Stored before it is tested; a text that does not convert stores nothing and escapes.
  const auto refusal = TakeOverRSquare(belt_, Edit1->Text());
  if (!refusal) return;
  ShowMessage(this, ToQString(*refusal));
  Edit1->setText(QString());
  FormCreate(this);
}

void TForm1::Edit2Exit(QObject* /*Sender*/) {
  // A refused count stays stored; only the box is emptied.
  const auto refusal = TakeOverNumberOfData(belt_, Edit2->Text());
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
    Grid1->SetCell(1, i, ToQString(FormatLimit(belt_.BeltTable.LowerRSquare[i])));
    Grid1->SetCell(2, i, ToQString(FormatLimit(belt_.BeltTable.UpperRSquare[i])));
  }
  DrawBeltGraph();
}

void TForm1::FormClose(QObject* /*Sender*/, TCloseAction& Action) {
  // The main window stays open and usable; only the closing window ends the program.
  Action = caNone;
  ShowWindow(*Form2);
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
  Image1->setAccessibleDescription(
      QStringLiteral("Empty: the confidence belt is shown after a calculation."));
  Image1->Draw([](graph::Canvas& canvas) { graph::DrawEmptyGraph(canvas); });
}

void TForm1::DrawBeltGraph() {
  Image1->Draw([this](graph::Canvas& canvas) {
    graph::DrawBeltGraph(canvas, belt_,
                         [this](int row) { return Grid1->Cell(0, row).toStdString(); });
  });
  Image1->setAccessibleDescription(BeltInWords());
}

// What the graph shows, for a screen reader: the limits as the grid shows them.
QString TForm1::BeltInWords() const {
  QString words = QStringLiteral("Confidence belt of R-square %1 from %2 data.")
                      .arg(QString::number(belt_.RSquareValue, 'g', 15))
                      .arg(belt_.NumberOfData);
  for (const ConfidenceLevel& level : ConfidenceLevels) {
    words += QStringLiteral(" %1 percent: lower limit %2, upper limit %3.")
                 .arg(Grid1->Cell(0, level.number), Grid1->Cell(1, level.number).trimmed(),
                      Grid1->Cell(2, level.number).trimmed());
  }
  return words;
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

}  // namespace rsq::app
