#pragma once

// What both windows share: their font and scale, their memo, and the program's icon.
//
// The windows are laid out in pixels for 96 pixels per inch, in a sans-serif face with a
// character height of 11 pixels. On a screen of another logical resolution the font grows with
// the resolution, and the window and its controls with the font's text height.
// (Where Qt scales the whole window for a high-resolution screen, its logical resolution stays at
// 96 and the factor at 1.)

#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>

class QPlainTextEdit;
class QWidget;

namespace rsq::app {

inline constexpr int kDesignDpi = 96;
inline constexpr int kDesignCharacterHeight = 11;

QFont WindowFont(int logicalDpi);

// The factor for positions and sizes: text height of the font at this resolution over the text
// height at 96 pixels per inch; exactly 1 at 96.
double LayoutScale(int logicalDpi);

QRect ScaledRect(int left, int top, int width, int height, double scale);

// The memos of both windows: editable, wrapping at their width, without scroll bars, Tab moving
// on. Their lines were set for a narrower face than the one standing in for it here, so slightly
// tighter spacing and a thin margin keep each line on one row, as the layouts meant.
QPlainTextEdit* NewMemo(QWidget* parent, const QString& text, const QString& accessibleName);

// The program's icon MAINICON: one 32 x 32 image in 16 colours, for the application (its task-bar
// button) and both windows, built in from resources/mainicon.png; resources/mainicon.ico, the
// Windows resource's, holds the same image. The desktop's menu takes the icon theme's sizes in
// resources/icons instead, drawn from the same motif by scripts/icons.py.
QIcon MainIcon();

}  // namespace rsq::app
