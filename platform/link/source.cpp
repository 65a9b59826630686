#include "platform/link/source.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include "platform/link/link.h"
#include "platform/link/link_item_adaptor.h"

namespace vesk::link {

Source::Source(const QString& service, const QString& topic, QDBusConnection bus)
    : bus_(std::move(bus)), busName_(BusName(service)), path_(TopicPath(topic)) {
  // Qt hands the adaptor its calls on this object's thread, the user
  // interface's.
  new LinkItemAdaptor(this);
  if (busName_.isEmpty() || path_.isEmpty() || !bus_.isConnected()) return;
  if (!bus_.registerObject(path_, this, QDBusConnection::ExportAdaptors)) return;
  if (!bus_.registerService(busName_)) {
    bus_.unregisterObject(path_);
    return;
  }
  serving_ = true;
}

Source::~Source() { Close(); }

void Source::SetItem(const QString& item, const QString& value) {
  if (!IsValidItem(item)) return;
  // An item's first value is where it starts, not a change.
  const bool changed = items_.contains(item) && items_.value(item) != value;
  items_.insert(item, value);
  if (!changed || !serving_ || item != QLatin1String(kServedItem)) return;
  // Qt announces no property changes of its own: the notice goes out here,
  // without the value.
  QDBusMessage notice = QDBusMessage::createSignal(path_, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                   QStringLiteral("PropertiesChanged"));
  notice << QString::fromLatin1(kTopicInterface) << QVariantMap() << QStringList{item};
  bus_.send(notice);
}

QString Source::Item(const QString& item) const { return items_.value(item); }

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

}  // namespace vesk::link
