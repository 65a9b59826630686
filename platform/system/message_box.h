// Every message box of the programs goes through here, so that tests can
// record the messages instead of running a modal loop.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vesk::system {

enum class MessageIcon { None, Information, Question, Warning, Error };

// The window a box (or a screen) opened for `parent` belongs above: the
// modal window the user is in when one is open (a dialog over the bar),
// else `parent`'s window, else the program's active window. Owned by it, the
// box stays above it, also when it is kept above other windows.
QWidget* WindowTheUserIsIn(QWidget* parent);

using MessageBoxHandler = std::function<void(const QString& text, const QString& title, MessageIcon icon)>;

// A modal box with the text, the icon and one OK button, above the window
// the user is in; returns when it is closed.
void ShowMessage(QWidget* parent, const QString& text, const QString& title, MessageIcon icon);

// Replaces the modal box with the handler; an empty handler brings the box back.
void SetMessageBoxHandler(MessageBoxHandler handler);

// A modal box with the text, the icon, OK and Cancel; true for OK. Closing
// it otherwise counts as Cancel.
bool AskOkCancel(QWidget* parent, const QString& text, const QString& title, MessageIcon icon);

// Replaces the question box with the handler, whose result is the answer; an
// empty handler brings the box back.
using QuestionHandler = std::function<bool(const QString& text, const QString& title, MessageIcon icon)>;
void SetQuestionHandler(QuestionHandler handler);

}  // namespace vesk::system
