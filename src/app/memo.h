#pragma once

// The memos of both windows: editable, wrapping at their width, without scroll bars, Tab moving
// on. Their lines were set for a narrower face than the one standing in for it here, so slightly
// tighter spacing and a thin margin keep each line on one row, as the layouts meant.

#include <QString>

class QPlainTextEdit;
class QWidget;

namespace rsq::app {

QPlainTextEdit* NewMemo(QWidget* parent, const QString& text, const QString& accessibleName);

}  // namespace rsq::app
