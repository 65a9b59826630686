// A DDE-style link between two programs of one user, on the session bus.
//
// A source program serves topics, each with named text items; a client opens
// a notify link on one item of one topic of a service and is told, without
// the data, each time the item's value changes. The client links by name, so
// it may link before the source has started; the link ends when the source
// goes away.
//
// On the bus, service S owns the name "vesk.link.S", topic T is the object
// "/vesk/link/T" with the interface "vesk.link.Topic", and the item the
// programs link on, lblLink, is a read-only string property of it. A change
// emits PropertiesChanged with the item invalidated. The session bus admits
// only the user's own processes, and the client listens only to the current
// owner of the service's name.
#pragma once

#include <QString>

namespace vesk::link {

inline constexpr char kTopicInterface[] = "vesk.link.Topic";
// The one item a source serves on the bus.
inline constexpr char kServedItem[] = "lblLink";

// The bus name of a service, the object path of a topic; empty for a name
// that cannot be one (services and topics are plain words: letters, digits
// and "_", not starting with a digit; items the same).
QString BusName(const QString& service);
QString TopicPath(const QString& topic);
bool IsValidItem(const QString& item);

}  // namespace vesk::link
