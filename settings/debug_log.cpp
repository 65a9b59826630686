/*
 * Keeps the log text and its single observer in function-local statics, built at first use, so a
 * line can be appended even while other static objects are still being set up.
 */
#include "settings/debug_log.h"

namespace vesk {
namespace {

std::string& LogText() {
  static std::string text;
  return text;
}

std::function<void()>& Observer() {
  static std::function<void()> observer;
  return observer;
}

}  // namespace

void AppendToDebugLog(std::string_view line) {
  LogText().append(line).append("\r\n");
  if (Observer()) Observer()();
}

const std::string& DebugLogText() { return LogText(); }

void ClearDebugLog() { LogText().clear(); }

void SetDebugLogObserver(std::function<void()> observer) { Observer() = std::move(observer); }

}  // namespace vesk
