#pragma once

// What the program asks of the system where Linux and Windows differ, one unit each
// (platform_linux.cpp, platform_windows.cpp); the windows' code calls only these.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace rsq::app::platform {

// The faces the windows' font is asked in, best first (window_common.h).
QStringList WindowFontFamilies();

// Shows the error box in the system's own form, if the system has one: the stop icon, one OK
// button, the caption, modal, owned by the active window (else by `owner`). Returns when it is
// closed, or false at once where the framework's box must stand in.
bool ShowSystemErrorBox(QWidget* owner, const QString& caption, const QString& text);

// For the life of `owner`: the system's own announcements of the session's end run endProgram
// on the event loop's thread (session_end_watcher.h).
void WatchSessionEnd(QObject* owner, const std::function<void()>& endProgram);

// The clipboard format an SVG picture is offered in, under the name programs of the system look
// for.
QString SvgClipboardFormat();

// For the life of `window`: the system's announcement of changed regional settings runs
// settingsChanged on the event loop's thread.
void WatchRegionalSettings(QWidget* window, const std::function<void()>& settingsChanged);

}  // namespace rsq::app::platform
