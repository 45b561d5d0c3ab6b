#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QLatin1String>
#include <QWidget>
#include <string>
#include <utility>

#include "app/platform.h"

namespace rsq::app::platform {
namespace {

// Runs `onMessage` for each message Windows delivers to the program's windows, for the life of
// its owner; a message it answers (true) goes no further.
class MessageWatcher : public QObject, public QAbstractNativeEventFilter {
 public:
  using Handler = std::function<bool(const MSG&, LRESULT&)>;

  MessageWatcher(QObject* owner, Handler onMessage)
      : QObject(owner), onMessage_(std::move(onMessage)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~MessageWatcher() override {
    if (QCoreApplication::instance() != nullptr) {
      QCoreApplication::instance()->removeNativeEventFilter(this);
    }
  }
  MessageWatcher(const MessageWatcher&) = delete;
  MessageWatcher& operator=(const MessageWatcher&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override {
    if (eventType != "windows_generic_MSG") return false;
    LRESULT answer = 0;
    if (!onMessage_(*static_cast<const MSG*>(message), answer)) return false;
    *result = answer;
    return true;
  }

 private:
  Handler onMessage_;
};

}  // namespace

QStringList WindowFontFamilies() {
  // The face the layout was made in; Windows maps it to Microsoft Sans Serif where it lacks it.
  return {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")};
}

bool ShowSystemErrorBox(QWidget* owner, const QString& caption, const QString& text) {
  // Windows' box needs Windows' own windows; on Qt's other platforms (offscreen) the framework's
  // box stands in.
  if (QGuiApplication::platformName() != QLatin1String("windows")) return false;
  QWidget* ownerWindow = QApplication::activeWindow();
  if (ownerWindow == nullptr && owner != nullptr) ownerWindow = owner->window();
  const HWND ownerHandle =
      ownerWindow != nullptr ? reinterpret_cast<HWND>(ownerWindow->winId()) : nullptr;
  const std::wstring wideText = text.toStdWString();
  const std::wstring wideCaption = caption.toStdWString();
  MessageBoxW(ownerHandle, wideText.c_str(), wideCaption.c_str(),
              MB_OK | MB_ICONSTOP | (ownerHandle != nullptr ? MB_APPLMODAL : MB_TASKMODAL));
  return true;
}

// The session's end comes as WM_QUERYENDSESSION, which Qt answers (the program never objects),
// then WM_ENDSESSION: once it is confirmed, the program ends at once. There are no signals.
void WatchSessionEnd(QObject* owner, const std::function<void()>& endProgram) {
  new MessageWatcher(owner, [endProgram](const MSG& message, LRESULT& answer) {
    if (message.message != WM_ENDSESSION || message.wParam == FALSE) return false;
    endProgram();
    answer = 0;
    return true;
  });
}

// Windows announces a change of the regional settings to every top-level window as
// WM_SETTINGCHANGE naming "intl".
void WatchRegionalSettings(QWidget* window, const std::function<void()>& settingsChanged) {
  new MessageWatcher(window, [settingsChanged](const MSG& message, LRESULT& /*answer*/) {
    if (message.message == WM_SETTINGCHANGE && message.lParam != 0 &&
        lstrcmpiW(reinterpret_cast<const wchar_t*>(message.lParam), L"intl") == 0) {
      settingsChanged();
    }
    return false;  // Qt has its own use for the message.
  });
}

// Qt offers a type under its own name only when asked in this form; Office reads this one.
QString SvgClipboardFormat() {
  return QStringLiteral("application/x-qt-windows-mime;value=\"image/svg+xml\"");
}

}  // namespace rsq::app::platform
