#pragma once

// The main window: two entry boxes, the Calculate button, the results grid and the graph.
//
// Data flow:
//   typed text ──change──> Edit1Change / Edit2Change: results cleared, empty graph
//   focus leaves a box ──> Edit1Exit / Edit2Exit: text converted, stored in RSquareValue /
//                          NumberOfData, then tested; a refusal shows its message and empties
//                          the box (and, for R-square, runs FormCreate again, keeping the
//                          count the count's box shows)
//   Calculate ───────────> Button1Click: the belt from the stored values (never from the texts)
//                          ──> the fourteen limits in Grid1 ──> DrawBeltGraph on Image1, which
//                          takes the x of each level from the labels in Grid1's first column
//   regional settings changed (platform.h) ──> the window's decimal separator read again
//   Copy graph / Save graph as… (the graph's context menu, Ctrl+Shift+C / Ctrl+S) ──> the
//                          picture as shown, on the clipboard or in a file (graph_export.h)
//   close request ───────> FormClose: the window stays open and Form2, the closing window,
//                          comes up (form2.h)
//
// Every handler that Qt calls runs through RunHandler, which shows an escaping exception in the
// error box; the window goes on in whatever state the handler left.

#include <QWidget>

#include "app/handlers.h"
#include "runtime/decimal_separator.h"
#include "stats/belt.h"

class QAction;
class QContextMenuEvent;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace rsq::app {

class EntryBox;
class GraphView;
class ResultsGrid;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  const Belt& BeltFields() const { return belt_; }

  // The separator every conversion, limit, tick label and file name of the window uses. It starts
  // from the regional settings, is read again when the system announces a change of them, and
  // StringToFloat switches it from ',' to '.' (reading a box or the grid's level labels).
  DecimalSeparator& Separator() { return separator_; }
  const DecimalSeparator& Separator() const { return separator_; }

  void FormCreate(QObject* Sender);
  void Edit1Exit(QObject* Sender);
  void Edit2Exit(QObject* Sender);
  void Button1Click(QObject* Sender);
  void FormClose(QObject* Sender, TCloseAction& Action);
  void Edit1Change(QObject* Sender);
  void Edit2Change(QObject* Sender);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The graph takes no events of its own while disabled, so its right-click arrives here.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void CreateControls();
  void PlaceControls(double scale);
  void BindEvents();
  void CreateGraphActions();

  void CopyGraphClick();
  void SaveGraphClick();
  // Says what the graph shows: "R-square 0.9, 10 data", with the separator in force.
  QString GraphFileBaseName() const;

  void DrawEmptyGraph();
  void ResetResults();
  // Reads the level labels back from the grid with StringToFloat, which may switch `separator`.
  void DrawBeltGraph(DecimalSeparator& separator);

  void WriteGridHeadingsAndLabels();
  void WriteGridPlaceholders();

  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* Button1 = nullptr;
  GraphView* Image1 = nullptr;
  ResultsGrid* Grid1 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  EntryBox* Edit1 = nullptr;
  QLabel* Label2 = nullptr;
  EntryBox* Edit2 = nullptr;
  QLabel* Label5 = nullptr;
  QAction* copyGraphAction_ = nullptr;
  QAction* saveGraphAction_ = nullptr;

  Belt belt_;
  DecimalSeparator separator_;
  bool beltShown_ = false;
};

// The program's one main window, from its creation on; null before and after.
extern TForm1* Form1;

}  // namespace rsq::app
