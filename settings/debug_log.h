// The debug log: one growing text that any part of the program may extend by
// a line. The log window shows it; closing that window discards it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace debug_log {

// Appends the line and CR LF.
void AppendLine(std::string_view line);
const std::string& Text();
// Discards the text; the next line starts a new, empty log.
void Clear();
// Called after every append, so that an open log window can show the new
// text; nullptr removes it.
void SetAppendObserver(std::function<void()> observer);

}  // namespace debug_log
