/*
 * Answers each read of the property by asking the source, so no copy of the value is held here.
 */
#include "platform/link/link_item_adaptor.h"

#include "platform/link/link.h"
#include "platform/link/source.h"

namespace vesk::link {

LinkItemAdaptor::LinkItemAdaptor(Source* source) : QDBusAbstractAdaptor(source), source_(*source) {}

QString LinkItemAdaptor::lblLink() const { return source_.Item(QString::fromLatin1(kServedItem)); }

}  // namespace vesk::link
