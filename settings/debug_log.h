// The debug log: one growing text that any part of the program may extend by
// a line. The log window shows it; closing that window discards it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vesk {

// Appends the line and CR LF.
void AppendToDebugLog(std::string_view line);
const std::string& DebugLogText();
// Discards the text; the next line starts a new, empty log.
void ClearDebugLog();
// Called after every append, so that an open log window can show the new
// text; nullptr removes it.
void SetDebugLogObserver(std::function<void()> observer);

}  // namespace vesk
