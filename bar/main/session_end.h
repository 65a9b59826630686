// Runs the bar's shutdown however the session ends it: the session manager's
// commit request, the application quitting, or a SIGTERM/SIGHUP/SIGINT.
#pragma once

#include <functional>

class QObject;

namespace vesk {

void CallOnSessionEnd(QObject* context, std::function<void()> shutdown);

}  // namespace vesk
