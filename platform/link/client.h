// The client side of a link: a notify link on one item of one topic.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusServiceWatcher;

namespace vesk::link {

class Client : public QObject {
  Q_OBJECT

 public:
  explicit Client(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
  ~Client() override;

  // Opens the link, replacing any open one; the source need not be there
  // yet. False, with no link, when there is no bus or a name is not valid.
  bool OpenNotify(const QString& service, const QString& topic, const QString& item);
  void Close();
  bool isOpen() const { return open_; }

 signals:
  // The item's value changed.
  void Notify();
  // The source went away, which ended the link.
  void Closed();

 private slots:
  void PropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

 private:
  void OwnerChanged(const QString& oldOwner, const QString& newOwner);

  QDBusConnection bus_;
  QString busName_;
  QString path_;
  QString item_;
  QDBusServiceWatcher* watcher_ = nullptr;
  bool open_ = false;
};

}  // namespace vesk::link
