#include "app/results_grid.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStringList>
#include <algorithm>

namespace rsq::app {
namespace {

// A cell of 75 x 24 pixels and the grid line of 1 pixel at its right and bottom.
constexpr int kColumnPitch = 76;
constexpr int kRowPitch = 25;

bool IsFixed(int column, int row) { return column == 0 || row == 0; }

}  // namespace

ResultsGrid::ResultsGrid(QWidget* parent) : QTableWidget(parent) {
  // The headers are hidden and sized before the rows and columns exist: a shown header measures
  // every section's text for its size hint, which costs more at start than the whole grid.
  horizontalHeader()->hide();
  verticalHeader()->hide();
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(1);
  }
  horizontalHeader()->setDefaultSectionSize(kColumnPitch);
  verticalHeader()->setDefaultSectionSize(kRowPitch);
  setRowCount(kRowCount);
  setColumnCount(kColumnCount);
  setShowGrid(true);
  setWordWrap(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setTabKeyNavigation(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  CreateCells();
  NameRowsAndColumnsForScreenReaders();
  KeepColoursWhenDisabled();
  setCurrentCell(1, 1);
}

void ResultsGrid::CreateCells() {
  for (int row = 0; row < kRowCount; ++row) {
    for (int column = 0; column < kColumnCount; ++column) {
      auto* cell = new QTableWidgetItem;
      cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      if (IsFixed(column, row)) {
        cell->setFlags(Qt::ItemIsEnabled);
        cell->setBackground(palette().brush(QPalette::Active, QPalette::Button));
      } else {
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      }
      setItem(row, column, cell);
    }
  }
}

void ResultsGrid::NameRowsAndColumnsForScreenReaders() {
  // The headers stay hidden; a screen reader announces a cell with its row's and column's name.
  setHorizontalHeaderLabels({QStringLiteral("Confidence level in percent"),
                             QStringLiteral("Lower limit of R-square"),
                             QStringLiteral("Upper limit of R-square")});
  setVerticalHeaderLabels({QStringLiteral("Column headings"), QStringLiteral("50 percent"),
                           QStringLiteral("75 percent"), QStringLiteral("90 percent"),
                           QStringLiteral("95 percent"), QStringLiteral("97.5 percent"),
                           QStringLiteral("99 percent"), QStringLiteral("99.9 percent")});
}

void ResultsGrid::changeEvent(QEvent* event) {
  QTableWidget::changeEvent(event);
  if (event->type() != QEvent::EnabledChange) return;
  // A screen reader takes the current cell for the focus, which a disabled grid cannot have;
  // the selection, and so the picture, stays.
  if (isEnabled()) {
    if (!currentCell_.isValid()) return;
    selectionModel()->setCurrentIndex(currentCell_, QItemSelectionModel::NoUpdate);
    currentCell_ = QPersistentModelIndex();
  } else if (currentIndex().isValid()) {
    currentCell_ = currentIndex();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
}

void ResultsGrid::KeepColoursWhenDisabled() {
  QPalette colours = palette();
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Text, QPalette::Button,
                                   QPalette::Highlight, QPalette::HighlightedText}) {
    const QColor active = colours.color(QPalette::Active, role);
    colours.setColor(QPalette::Disabled, role, active);
    colours.setColor(QPalette::Inactive, role, active);
  }
  setPalette(colours);
}

void ResultsGrid::SetCell(int column, int row, const QString& text) {
  QTableWidgetItem* cell = item(row, column);
  // Every keystroke resets the cells; an unchanged one need not be announced to the view.
  if (cell->text() != text) cell->setText(text);
}

QString ResultsGrid::Cell(int column, int row) const { return item(row, column)->text(); }

QString ResultsGrid::SelectionAsTabSeparatedText() const {
  const QModelIndexList selected = selectedIndexes();
  if (selected.isEmpty()) return {};
  int top = kRowCount, bottom = -1, left = kColumnCount, right = -1;
  for (const QModelIndex& index : selected) {
    top = std::min(top, index.row());
    bottom = std::max(bottom, index.row());
    left = std::min(left, index.column());
    right = std::max(right, index.column());
  }
  QString text;
  for (int row = top; row <= bottom; ++row) {
    QStringList cells;
    for (int column = left; column <= right; ++column) {
      cells << (item(row, column)->isSelected() ? Cell(column, row).trimmed() : QString());
    }
    text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  return text;
}

void ResultsGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QGuiApplication::clipboard()->setText(SelectionAsTabSeparatedText());
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

}  // namespace rsq::app
