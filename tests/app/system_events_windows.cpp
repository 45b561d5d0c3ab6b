#include <windows.h>

#include <QAbstractEventDispatcher>
#include <QByteArray>

#include "system_events.h"

namespace rsq::app::uitest {
namespace {

// Delivers a message as Qt's windows platform hands each message to the program's filters
// (on the offscreen platform too, which has no Windows windows to send it to).
void Deliver(UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{};
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  qintptr result = 0;
  QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("windows_generic_MSG"),
                                                          &msg, &result);
}

// What Windows sends every top-level window when the regional settings change.
void AnnounceRegionalSettingsChange() {
  static const wchar_t kArea[] = L"intl";
  Deliver(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(kArea));
}

bool SetUserDecimalMark(const wchar_t* mark) {
  return SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, mark) != FALSE;
}

}  // namespace

RegionalDecimalMark::RegionalDecimalMark(char mark) {
  wchar_t saved[8] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, saved, 8) == 0) return;
  const wchar_t wanted[2] = {static_cast<wchar_t>(mark), L'\0'};
  if (!SetUserDecimalMark(wanted)) return;
  const std::wstring previous = saved;
  restore_.push_back([previous] { SetUserDecimalMark(previous.c_str()); });
  available_ = true;
  AnnounceRegionalSettingsChange();
}

RegionalDecimalMark::~RegionalDecimalMark() {
  if (!available_) return;
  for (auto restore = restore_.rbegin(); restore != restore_.rend(); ++restore) (*restore)();
  AnnounceRegionalSettingsChange();
}

// Windows asks first (WM_QUERYENDSESSION, which Qt answers), then confirms the end.
std::vector<SessionEnd> SystemSessionEnds() {
  return {{"WM_ENDSESSION", [] { Deliver(WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF); }}};
}

}  // namespace rsq::app::uitest
