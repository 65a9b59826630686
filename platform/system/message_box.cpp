#include "platform/system/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace vesk::system {

namespace {

MessageBoxHandler& Handler() {
  static MessageBoxHandler handler;
  return handler;
}

QuestionHandler& Questions() {
  static QuestionHandler handler;
  return handler;
}

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

QWidget* WindowTheUserIsIn(QWidget* parent) {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (parent) return parent->window();
  return QApplication::activeWindow();
}

void ShowMessage(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) {
  if (const MessageBoxHandler& handler = Handler()) {
    handler(text, title, icon);
    return;
  }
  // Owned by Qt: the parent may go away while the box is open (a timer can
  // close a form meanwhile), and exec() deletes the box itself afterwards.
  auto* box = new QMessageBox(ToQtIcon(icon), title, text, QMessageBox::Ok, WindowTheUserIsIn(parent));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->exec();
}

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

bool AskOkCancel(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) {
  if (const QuestionHandler& handler = Questions()) return handler(text, title, icon);
  // Owned by Qt for the same reason as above.
  auto* box = new QMessageBox(ToQtIcon(icon), title, text, QMessageBox::Ok | QMessageBox::Cancel,
                              WindowTheUserIsIn(parent));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setEscapeButton(QMessageBox::Cancel);
  return box->exec() == QMessageBox::Ok;
}

void SetQuestionHandler(QuestionHandler handler) { Questions() = std::move(handler); }

}  // namespace vesk::system
