// The topic's interface on the bus, vesk.link.Topic: the one item the
// programs link on, lblLink, as a read-only string property. Qt answers
// Properties.Get and GetAll, refuses Set and writes the introspection from
// this class.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QString>

namespace vesk::link {

class Source;

class LinkItemAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  // The interface's name is kTopicInterface; the property's is kServedItem.
  Q_CLASSINFO("D-Bus Interface", "vesk.link.Topic")
  Q_PROPERTY(QString lblLink READ lblLink)

 public:
  // Becomes a child of the source, which keeps the value.
  explicit LinkItemAdaptor(Source* source);

  QString lblLink() const;

 private:
  const Source& source_;
};

}  // namespace vesk::link
