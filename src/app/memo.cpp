/*
 * Builds a plain text editor owned by its parent and sets its wrapping, keys, margin and font.
 */
#include "app/memo.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace rsq::app {

QPlainTextEdit* NewMemo(QWidget* parent, const QString& text, const QString& accessibleName) {
  auto* memo = new QPlainTextEdit(text, parent);
  memo->setObjectName(QStringLiteral("Memo1"));
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setTabChangesFocus(true);
  memo->document()->setDocumentMargin(2);
  // Starts from the parent's font, so only the spacing differs: at 96 percent a 10-pixel advance
  // becomes 9.6.
  QFont memoFont = parent->font();
  memoFont.setLetterSpacing(QFont::PercentageSpacing, 96);
  memo->setFont(memoFont);
  memo->setAccessibleName(accessibleName);
  return memo;
}

}  // namespace rsq::app
