// The source side of a link: one topic of one service, with text items that
// clients may read and keep notify links on.
#pragma once

#include <QDBusConnection>
#include <QMap>
#include <QObject>
#include <QString>

namespace vesk::link {

class Source : public QObject {
  Q_OBJECT

 public:
  // Serves the topic under the service's name from now on. Without a bus,
  // or when another process holds the name, it serves nothing (serving()
  // tells) and every call below still works on the items it keeps.
  Source(const QString& service, const QString& topic, QDBusConnection bus = QDBusConnection::sessionBus());
  ~Source() override;
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  bool serving() const { return serving_; }

  // A new value notifies every link on the item at once. The item's first
  // value, and the same value again, notify nobody. Only kServedItem is on
  // the bus; other items are kept here alone.
  void SetItem(const QString& item, const QString& value);
  QString Item(const QString& item) const;

  // Delivers what was sent so far, then gives up the name and the topic, so
  // the links end. Runs by itself when the object goes.
  void Close();

 private:
  QDBusConnection bus_;
  QString busName_;
  QString path_;
  QMap<QString, QString> items_;
  bool serving_ = false;
};

}  // namespace vesk::link
