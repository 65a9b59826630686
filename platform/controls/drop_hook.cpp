/*
 * Watches the drag events of one widget from outside, so the widget needs no drop code. Enter,
 * move and drop all go through TakeAsCopy, so one rule decides at every stage, and only an
 * accepted drop emits Message. Other events take their normal course.
 */
#include "platform/controls/drop_hook.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace vesk::controls {
namespace {

// Copy where the source allows it, else a link; never a move.
bool TakeAsCopy(QDropEvent* event) {
  if (FirstDroppedFile(event->mimeData()).isEmpty()) return false;
  const Qt::DropActions offered = event->possibleActions();
  if (offered & Qt::CopyAction) {
    event->setDropAction(Qt::CopyAction);
  } else if (offered & Qt::LinkAction) {
    event->setDropAction(Qt::LinkAction);
  } else {
    return false;
  }
  // acceptProposedAction() would put back the action the source proposed, which may be a move.
  event->accept();
  return true;
}

}  // namespace

DropHook::DropHook(QWidget* target, int index) : QObject(target), index_(index) {
  target->setAcceptDrops(true);
  target->installEventFilter(this);
}

bool DropHook::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Qt's enter and move events both derive from QDropEvent, so one cast serves both.
      auto* drag = static_cast<QDropEvent*>(event);
      if (!TakeAsCopy(drag)) drag->ignore();
      // True stops the event here: the widget's own drag handlers do not see it.
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (TakeAsCopy(drop)) emit Message(index_, FirstDroppedFile(drop->mimeData()));
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}

QString FirstDroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.isEmpty() || !urls.front().isLocalFile()) return {};
  QString path = urls.front().toLocalFile();
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  return path;
}

}  // namespace vesk::controls
