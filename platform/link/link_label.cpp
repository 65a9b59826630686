#include "platform/link/link_label.h"

namespace ddelink {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) { MakeClient(QDBusConnection::sessionBus()); }

void LinkLabel::setBus(const QDBusConnection& bus) {
  setLinkMode(kLinkNone);
  delete client_;
  MakeClient(bus);
}

void LinkLabel::MakeClient(const QDBusConnection& bus) {
  client_ = new Client(bus, this);
  connect(client_, &Client::Notify, this, &LinkLabel::LinkNotify);
  connect(client_, &Client::Closed, this, [this] {
    linkMode_ = kLinkNone;
    emit LinkClose();
  });
}

bool LinkLabel::setLinkMode(int mode) {
  client_->Close();
  linkMode_ = kLinkNone;
  if (mode != kLinkNotify) return mode == kLinkNone;
  const qsizetype bar = linkTopic_.indexOf('|');
  if (bar < 0) return false;
  if (!client_->OpenNotify(linkTopic_.left(bar), linkTopic_.mid(bar + 1), linkItem_)) return false;
  linkMode_ = kLinkNotify;
  return true;
}

}  // namespace ddelink
