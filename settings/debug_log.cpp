#include "settings/debug_log.h"

namespace debug_log {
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

void AppendLine(std::string_view line) {
  LogText().append(line).append("\r\n");
  if (Observer()) Observer()();
}

const std::string& Text() { return LogText(); }

void Clear() { LogText().clear(); }

void SetAppendObserver(std::function<void()> observer) { Observer() = std::move(observer); }

}  // namespace debug_log
