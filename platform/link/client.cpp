#include "platform/link/client.h"

#include <QDBusServiceWatcher>

#include "platform/link/link.h"

namespace vesk::link {
namespace {

constexpr char kProperties[] = "org.freedesktop.DBus.Properties";
constexpr char kPropertiesChanged[] = "PropertiesChanged";

}  // namespace

Client::Client(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {}

Client::~Client() { Close(); }

bool Client::OpenNotify(const QString& service, const QString& topic, const QString& item) {
  Close();
  const QString busName = BusName(service);
  const QString path = TopicPath(topic);
  if (busName.isEmpty() || path.isEmpty() || !IsValidItem(item) || !bus_.isConnected()) return false;
  // Subscribed by name: the bus and Qt deliver only what the name's current
  // owner sends, from whenever it appears.
  if (!bus_.connect(busName, path, kProperties, kPropertiesChanged, this,
                    SLOT(PropertiesChanged(QString, QVariantMap, QStringList))))
    return false;
  busName_ = busName;
  path_ = path;
  item_ = item;
  watcher_ = new QDBusServiceWatcher(busName_, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
  connect(
      watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
      [this](const QString&, const QString& oldOwner, const QString& newOwner) { OwnerChanged(oldOwner, newOwner); });
  open_ = true;
  return true;
}

void Client::Close() {
  if (!open_) return;
  open_ = false;
  bus_.disconnect(busName_, path_, kProperties, kPropertiesChanged, this,
                  SLOT(PropertiesChanged(QString, QVariantMap, QStringList)));
  // Close may run inside the watcher's own signal.
  watcher_->deleteLater();
  watcher_ = nullptr;
}

void Client::PropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated) {
  if (!open_ || interface != QLatin1String(kTopicInterface)) return;
  if (invalidated.contains(item_) || changed.contains(item_)) emit Notify();
}

void Client::OwnerChanged(const QString& oldOwner, const QString& /*newOwner*/) {
  // A source that was there has gone (or was replaced): its link ends.
  if (!open_ || oldOwner.isEmpty()) return;
  Close();
  emit Closed();
}

}  // namespace vesk::link
