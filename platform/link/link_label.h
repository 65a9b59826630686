// A label that is the client end of a link, as the bar's lblLink: its topic
// names the application and topic ("VeskMove|frmMove"), its item the item,
// and its mode opens the link (3, notify) or closes it (0).
#pragma once

#include <QDBusConnection>
#include <QLabel>
#include <optional>

#include "platform/link/client.h"

namespace vesk::link {

inline constexpr int kLinkNone = 0;
inline constexpr int kLinkNotify = 3;

class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit LinkLabel(QWidget* parent = nullptr);

  QString linkTopic() const { return linkTopic_; }
  void setLinkTopic(const QString& topic) { linkTopic_ = topic; }
  QString linkItem() const { return linkItem_; }
  void setLinkItem(const QString& item) { linkItem_ = item; }

  int linkMode() const { return linkMode_; }
  // kLinkNotify opens the link (keeping one that is open), kLinkNone closes
  // it. False, with the mode left at kLinkNone, when the link cannot be
  // opened: no session bus, or a topic or item that is no name. Other modes
  // are not offered.
  bool setLinkMode(int mode);

  // The bus the link uses: the session bus unless a test says otherwise,
  // reached only once a link is opened.
  void setBus(const QDBusConnection& bus);

 signals:
  // The source changed the item.
  void LinkNotify();
  // The source went away; the mode is kLinkNone again.
  void LinkClose();

 private:
  Client& client();

  std::optional<QDBusConnection> bus_;
  QString linkTopic_;
  QString linkItem_;
  int linkMode_ = kLinkNone;
  Client* client_ = nullptr;
};

}  // namespace vesk::link
