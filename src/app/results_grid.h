#pragma once

// The results grid: 3 columns by 8 rows of texts, addressed by column and row as the window's
// code names them. Row 0 and column 0 are fixed cells in the button-face colour that cannot be
// selected; the others can be selected, one cell or a block, while the grid is enabled. The user
// never edits a cell. A disabled grid looks the same as an enabled one.
//
// Ctrl+C copies the selected block as tab-separated lines for a spreadsheet, each text without
// its padding blanks.

#include <QPersistentModelIndex>
#include <QTableWidget>

namespace rsq::app {

class ResultsGrid : public QTableWidget {
  Q_OBJECT

 public:
  static constexpr int kColumnCount = 3;
  static constexpr int kRowCount = 8;

  explicit ResultsGrid(QWidget* parent);

  void SetCell(int column, int row, const QString& text);
  QString Cell(int column, int row) const;

  // The selected block as the clipboard receives it.
  QString SelectionAsTabSeparatedText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateCells();
  void NameRowsAndColumnsForScreenReaders();
  void KeepColoursWhenDisabled();

  // The current cell while the grid is disabled.
  QPersistentModelIndex currentCell_;
};

}  // namespace rsq::app
