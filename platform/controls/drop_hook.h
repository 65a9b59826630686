// Makes a widget a drop target for files, as the desktop's file drops are:
// a drag is taken when its first item is a local file or folder, and other
// drags (web addresses, text) are refused as soon as they enter.
//
//   Message(index, path)   a drop; path is the first item's full path
//
// The drop is always taken as a copy: a source that offers to move its file
// would otherwise delete it after the drop.
#pragma once

#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

namespace vesk::controls {

class DropHook : public QObject {
  Q_OBJECT

 public:
  // Attaches itself to target, which it also makes accept drops.
  DropHook(QWidget* target, int index);

  int index() const { return index_; }

 signals:
  void Message(int index, const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int index_;
};

// The path of the first item of a drag when it is a local file or folder,
// without a trailing separator; empty otherwise.
QString FirstDroppedFile(const QMimeData* data);

}  // namespace vesk::controls
