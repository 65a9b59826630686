/*
 * Makes a label the client end of a notify link, creating its Client on first use and passing its
 * signals on.
 */
#include "platform/link/link_label.h"

namespace vesk::link {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {}

void LinkLabel::setBus(const QDBusConnection& bus) {
  // Resets the mode first, as the client holding the link is deleted next; the new bus serves the
  // client made after it.
  setLinkMode(kLinkNone);
  delete client_;
  client_ = nullptr;
  bus_ = bus;
}

Client& LinkLabel::client() {
  if (!client_) {
    client_ = new Client(bus_ ? *bus_ : QDBusConnection::sessionBus(), this);
    connect(client_, &Client::Notify, this, &LinkLabel::LinkNotify);
    connect(client_, &Client::Closed, this, [this] {
      // Reset before the signal, so that a LinkClose handler can set kLinkNotify again without
      // being taken as already linked.
      linkMode_ = kLinkNone;
      emit LinkClose();
    });
  }
  return *client_;
}

bool LinkLabel::setLinkMode(int mode) {
  if (mode == linkMode_) return true;
  if (client_) client_->Close();
  linkMode_ = kLinkNone;
  if (mode != kLinkNotify) return mode == kLinkNone;
  // "App|Main" gives service "App" and topic "Main".
  const qsizetype bar = linkTopic_.indexOf('|');
  if (bar < 0 || !client().OpenNotify(linkTopic_.left(bar), linkTopic_.mid(bar + 1), linkItem_)) return false;
  linkMode_ = kLinkNotify;
  return true;
}

}  // namespace vesk::link
