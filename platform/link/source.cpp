#include "platform/link/source.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QVariantMap>

#include "platform/link/link.h"

namespace ddelink {

namespace {

constexpr char kProperties[] = "org.freedesktop.DBus.Properties";

}  // namespace

// The topic's object on the bus. Qt hands it its messages on the thread it
// lives on, the user-interface thread.
class Source::TopicObject : public QDBusVirtualObject {
 public:
  void Set(const QString& item, const QString& value, bool* changed) {
    // An item's first value is where it starts, not a change.
    *changed = items_.contains(item) && items_.value(item) != value;
    items_.insert(item, value);
  }
  QString Get(const QString& item) const { return items_.value(item); }

  QString introspect(const QString& /*path*/) const override {
    QString xml = QStringLiteral("<interface name=\"%1\">").arg(kTopicInterface);
    for (auto it = items_.cbegin(); it != items_.cend(); ++it)
      xml += QStringLiteral("<property name=\"%1\" type=\"s\" access=\"read\"/>").arg(it.key());
    return xml + QStringLiteral("</interface>");
  }

  // Items are read with Properties.Get and GetAll; nothing can be written.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != QLatin1String(kProperties)) return false;
    const QList<QVariant> arguments = message.arguments();
    const bool ours = !arguments.isEmpty() &&
                      (arguments[0].toString() == QLatin1String(kTopicInterface) || arguments[0].toString().isEmpty());
    QDBusMessage reply;
    if (!ours) {
      reply = message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                                       QStringLiteral("no such interface"));
    } else if (message.member() == QLatin1String("Get") && arguments.size() == 2) {
      const QString item = arguments[1].toString();
      reply = items_.contains(item)
                  ? message.createReply(QVariant::fromValue(QDBusVariant(items_.value(item))))
                  : message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                                             QStringLiteral("no such item"));
    } else if (message.member() == QLatin1String("GetAll") && arguments.size() == 1) {
      QVariantMap all;
      for (auto it = items_.cbegin(); it != items_.cend(); ++it) all.insert(it.key(), it.value());
      reply = message.createReply(all);
    } else if (message.member() == QLatin1String("Set")) {
      reply = message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                                       QStringLiteral("items are read-only"));
    } else {
      return false;
    }
    connection.send(reply);
    return true;
  }

 private:
  QMap<QString, QString> items_;
};

Source::Source(const QString& service, const QString& topic, QDBusConnection bus)
    : bus_(std::move(bus)),
      busName_(BusName(service)),
      path_(TopicPath(topic)),
      object_(std::make_unique<TopicObject>()) {
  if (busName_.isEmpty() || path_.isEmpty() || !bus_.isConnected()) return;
  if (!bus_.registerVirtualObject(path_, object_.get(), QDBusConnection::SingleNode)) return;
  if (!bus_.registerService(busName_)) {
    bus_.unregisterObject(path_);
    return;
  }
  serving_ = true;
}

Source::~Source() { Close(); }

void Source::SetItem(const QString& item, const QString& value) {
  if (!IsValidItem(item)) return;
  bool changed = false;
  object_->Set(item, value, &changed);
  if (!changed || !serving_) return;
  QDBusMessage notice = QDBusMessage::createSignal(path_, kProperties, QStringLiteral("PropertiesChanged"));
  notice << QString::fromLatin1(kTopicInterface) << QVariantMap() << QStringList{item};
  bus_.send(notice);
}

QString Source::Item(const QString& item) const { return object_->Get(item); }

void Source::Close() {
  if (!serving_) return;
  serving_ = false;
  // A round trip to the bus: what was sent before it has then been delivered
  // to the bus, before the name goes. A bus that does not answer holds the
  // closing program up for two seconds at most.
  bus_.call(
      QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                     QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")),
      QDBus::Block, 2000);
  bus_.unregisterService(busName_);
  bus_.unregisterObject(path_);
}

}  // namespace ddelink
