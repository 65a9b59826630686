#include "platform/link/link.h"

#include <QRegularExpression>

namespace vesk::link {
namespace {

// A name that is valid as a bus name element, a path element and a member.
bool IsPlainWord(const QString& name) {
  static const QRegularExpression word(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
  return word.match(name).hasMatch();
}

}  // namespace

QString BusName(const QString& service) {
  return IsPlainWord(service) ? QStringLiteral("vesk.link.") + service : QString();
}

QString TopicPath(const QString& topic) {
  return IsPlainWord(topic) ? QStringLiteral("/vesk/link/") + topic : QString();
}

bool IsValidItem(const QString& item) { return IsPlainWord(item); }

}  // namespace vesk::link
