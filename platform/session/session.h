// Ending the desktop session with a power-off or a restart.
#pragma once

#include <QString>
#include <functional>

namespace vesk::session {

enum class SessionEnd { Shutdown, Restart };

struct SessionEndResult {
  bool accepted = false;  // someone took the request on
  QString service;        // the one asked last; empty when none was found
  QString error;          // the D-Bus error when refused or failed
};

using SessionEndDone = std::function<void(const SessionEndResult&)>;

// Asks the desktop's session manager (GNOME, KDE Plasma, Xfce) to end the
// session, so that running programs may still object; where none runs,
// asks logind, which may ask the user for authorisation. Nothing is
// forced. Returns at once; `done` runs later on the event loop.
void ExitSession(SessionEnd kind, SessionEndDone done = {});

// Tests replace the request with `handler` (empty restores it); `done` is
// then never called.
void SetExitSessionHandler(std::function<void(SessionEnd)> handler);

}  // namespace vesk::session
