#pragma once

// What the system announces to the program, sent the way the system sends it: one unit per
// system (system_events_linux.cpp, system_events_windows.cpp).

#include <functional>
#include <vector>

namespace rsq::app::uitest {

// Sets the user's decimal mark in the system's regional settings and announces the change, as
// the desktop would; the settings before come back, announced too, when it goes.
class RegionalDecimalMark {
 public:
  explicit RegionalDecimalMark(char mark);
  ~RegionalDecimalMark();
  RegionalDecimalMark(const RegionalDecimalMark&) = delete;
  RegionalDecimalMark& operator=(const RegionalDecimalMark&) = delete;

  // False where this machine has no settings that give the mark (no decimal-comma locale).
  bool Available() const { return available_; }

 private:
  bool available_ = false;
  std::vector<std::function<void()>> restore_;
};

struct SessionEnd {
  const char* name;
  std::function<void()> send;
};

// The system's own announcements of the end of the session.
std::vector<SessionEnd> SystemSessionEnds();

}  // namespace rsq::app::uitest
