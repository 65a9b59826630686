// The link layer on a private session bus (the binary runs under
// dbus-run-session): sources and clients on separate bus connections of
// this process, as two programs would be.
#include "platform/link/link.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "platform/link/client.h"
#include "platform/link/link_label.h"
#include "platform/link/source.h"

namespace {

// A connection of its own, as another process has.
QDBusConnection NewConnection() {
  // connectToBus hands back the existing connection when a name is already in use, so the running
  // number keeps each peer apart, with its own address on the bus. It counts on across all tests
  // of the process: peer-1, peer-2 and so on.
  static int count = 0;
  return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("peer-%1").arg(++count));
}

// Returns once `to` has answered a call from `from`: what `from` sent before
// has then reached `to` (the bus keeps each sender's order), and what it set
// off there is waiting in this thread's queue, which is then run. Checks that
// nothing (more) arrived rest on it.
void RoundTrip(const QDBusConnection& from, const QString& to) {
  // Ping is in the standard Peer interface, which the D-Bus library answers by itself, so the
  // target needs no object registered at this path.
  const QDBusMessage ping = QDBusMessage::createMethodCall(to, "/", "org.freedesktop.DBus.Peer", "Ping");
  // BlockWithGui keeps this thread's events running during the wait, so notices may already be
  // delivered in here and not only by processEvents below.
  const QDBusMessage reply = from.call(ping, QDBus::BlockWithGui);
  // Without an answer the order of arrival is not proven, and a later check for silence would mean
  // nothing. So this counts as a failure of the calling test.
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  QCoreApplication::processEvents();
}
// baseService is the unique name the bus gave the connection, so this also reaches clients, which
// own no service name.
void RoundTrip(const QDBusConnection& from, const QDBusConnection& to) { RoundTrip(from, to.baseService()); }
// The bus itself has taken in what `from` asked of it (its match rules).
void BusHasTakenIn(const QDBusConnection& from) { RoundTrip(from, "org.freedesktop.DBus"); }

// The topic is fixed to frmMove; service and item vary. The reply comes back unchecked, so callers
// can look at an error as well as at a value.
QDBusMessage GetItem(const QDBusConnection& bus, const QString& service, const QString& item) {
  QDBusMessage get = QDBusMessage::createMethodCall(vesk::link::BusName(service), vesk::link::TopicPath("frmMove"),
                                                    "org.freedesktop.DBus.Properties", "Get");
  // Properties.Get takes two texts, the interface and then the property.
  get << QString(vesk::link::kTopicInterface) << item;
  // The source lives on this thread: wait for the answer with events running.
  return bus.call(get, QDBus::BlockWithGui);
}

TEST(LinkTest, NamesAreMappedOnlyWhenTheyArePlainWords) {
  EXPECT_EQ(vesk::link::BusName("VeskMove"), "vesk.link.VeskMove");
  EXPECT_EQ(vesk::link::TopicPath("frmMove"), "/vesk/link/frmMove");
  // Each word breaks the mapping in its own way: nothing at all, a dot that would add a name
  // element, a leading digit, a slash that would add a path element, a space, letters outside
  // ASCII. The mapping answers with an empty string.
  for (const char* bad : {"", "Vesk.Move", "9lives", "a/b", "with space", "ünï"}) {
    EXPECT_TRUE(vesk::link::BusName(bad).isEmpty()) << bad;
    EXPECT_TRUE(vesk::link::TopicPath(bad).isEmpty()) << bad;
    EXPECT_FALSE(vesk::link::IsValidItem(bad)) << bad;
  }
}

TEST(LinkTest, AClientLinkedBeforeTheSourceStartsIsNotifiedOfEachChange) {
  const QDBusConnection clientBus = NewConnection();
  vesk::link::Client client(clientBus);
  QSignalSpy notices(&client, &vesk::link::Client::Notify);
  // Nobody owns the service name yet, and opening must succeed all the same.
  ASSERT_TRUE(client.OpenNotify("VeskMove", "frmMove", "lblLink"));
  // The match rules have to be at the bus before the source speaks; a signal sent earlier would
  // not be routed to this client.
  BusHasTakenIn(clientBus);

  const QDBusConnection sourceBus = NewConnection();
  vesk::link::Source source("VeskMove", "frmMove", sourceBus);
  ASSERT_TRUE(source.serving());
  // The value it starts with is no change: opening the utility and closing
  // it without an operation must not make the bar reload.
  source.SetItem("lblLink", "0");
  // A count of 0 proves something only after this trip; without it the notice might still be on
  // its way.
  RoundTrip(sourceBus, clientBus);
  EXPECT_EQ(notices.count(), 0);
  source.SetItem("lblLink", "1");
  // qWaitFor runs the event loop until the condition holds or its default time is up, so a notice
  // that is late but in time still passes.
  EXPECT_TRUE(QTest::qWaitFor([&] { return notices.count() == 1; }));
  source.SetItem("lblLink", "1");  // the same value again
  source.SetItem("other", "x");    // another item
  // Both calls above sent whatever they had to send before this ping, so a wrong second notice
  // would be counted by now.
  RoundTrip(sourceBus, clientBus);
  EXPECT_EQ(notices.count(), 1);
  // The notice carries no data; the value is there to be asked for.
  const QDBusMessage reply = GetItem(NewConnection(), "VeskMove", "lblLink");
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  // Get wraps the value in a D-Bus variant, hence the two steps of unwrapping. value(0) on an
  // empty argument list gives an invalid value, which compares as an empty text and fails the
  // check without a crash.
  EXPECT_EQ(reply.arguments().value(0).value<QDBusVariant>().variant().toString(), "1");
}

TEST(LinkTest, EveryLinkIsServedAtOnce) {
  vesk::link::Source source("VeskMove", "frmMove", NewConnection());
  // Set before either client links, so that the later "1" is a change and not a starting value.
  source.SetItem("lblLink", "0");
  const QDBusConnection firstBus = NewConnection();
  const QDBusConnection secondBus = NewConnection();
  vesk::link::Client first(firstBus);
  vesk::link::Client second(secondBus);
  QSignalSpy firstNotices(&first, &vesk::link::Client::Notify);
  QSignalSpy secondNotices(&second, &vesk::link::Client::Notify);
  ASSERT_TRUE(first.OpenNotify("VeskMove", "frmMove", "lblLink"));
  ASSERT_TRUE(second.OpenNotify("VeskMove", "frmMove", "lblLink"));
  // Each connection sends its own match rules and the bus orders messages per sender only, so each
  // needs its own trip.
  BusHasTakenIn(firstBus);
  BusHasTakenIn(secondBus);
  source.SetItem("lblLink", "1");
  EXPECT_TRUE(QTest::qWaitFor([&] { return firstNotices.count() == 1 && secondNotices.count() == 1; }));
}

TEST(LinkTest, ReopeningALinkDoesNotDoubleItsNotices) {
  const QDBusConnection sourceBus = NewConnection();
  vesk::link::Source source("VeskMove", "frmMove", sourceBus);
  source.SetItem("lblLink", "0");
  const QDBusConnection clientBus = NewConnection();
  vesk::link::Client client(clientBus);
  QSignalSpy notices(&client, &vesk::link::Client::Notify);
  ASSERT_TRUE(client.OpenNotify("VeskMove", "frmMove", "lblLink"));
  // The same three words a second time: the call has to succeed, yet one change must still give
  // one notice and not two.
  ASSERT_TRUE(client.OpenNotify("VeskMove", "frmMove", "lblLink"));
  BusHasTakenIn(clientBus);
  source.SetItem("lblLink", "1");
  EXPECT_TRUE(QTest::qWaitFor([&] { return notices.count() == 1; }));
  // The wait above ends with the first notice. A doubled one could follow right behind it, so the
  // count is taken again after the trip.
  RoundTrip(sourceBus, clientBus);
  EXPECT_EQ(notices.count(), 1);
}

TEST(LinkTest, AChangeJustBeforeTheSourceClosesArrivesBeforeTheLinkEnds) {
  const QDBusConnection clientBus = NewConnection();
  vesk::link::Client client(clientBus);
  // One list for both signals keeps their order, which two separate spies would not show.
  QStringList events;
  QObject::connect(&client, &vesk::link::Client::Notify, [&] { events << "notify"; });
  QObject::connect(&client, &vesk::link::Client::Closed, [&] { events << "closed"; });
  ASSERT_TRUE(client.OpenNotify("VeskMove", "frmMove", "lblLink"));
  BusHasTakenIn(clientBus);
  {
    const QDBusConnection sourceBus = NewConnection();
    vesk::link::Source source("VeskMove", "frmMove", sourceBus);
    source.SetItem("lblLink", "0");
    // Brings everything from the source's start and its first value to the client, so that the
    // clear below leaves room for just the change and the end.
    RoundTrip(sourceBus, clientBus);
    events.clear();
    // No event loop turn lies between this change and the source's destructor, so the notice must
    // already be on its way out when the source goes.
    source.SetItem("lblLink", "1");
  }  // the source goes at once, as the utility ends
  EXPECT_TRUE(QTest::qWaitFor([&] { return events.size() == 2; }));
  EXPECT_EQ(events, (QStringList{"notify", "closed"}));
  EXPECT_FALSE(client.isOpen());

  // The ended link hears nothing from a later source of the same name.
  const QDBusConnection laterBus = NewConnection();
  // The earlier source has given the name up, so this one can own it on another connection.
  vesk::link::Source later("VeskMove", "frmMove", laterBus);
  later.SetItem("lblLink", "5");
  RoundTrip(laterBus, clientBus);
  // Still the same two events: neither a notice for the new source nor a second close.
  EXPECT_EQ(events.size(), 2);
}

TEST(LinkTest, OnlyTheOwnerOfTheNameIsListenedTo) {
  vesk::link::Source source("VeskMove", "frmMove", NewConnection());
  source.SetItem("lblLink", "0");
  const QDBusConnection clientBus = NewConnection();
  vesk::link::Client client(clientBus);
  QSignalSpy notices(&client, &vesk::link::Client::Notify);
  ASSERT_TRUE(client.OpenNotify("VeskMove", "frmMove", "lblLink"));
  BusHasTakenIn(clientBus);
  // Another program on the bus sends the same notice on the same path.
  QDBusMessage forged =
      QDBusMessage::createSignal(vesk::link::TopicPath("frmMove"), "org.freedesktop.DBus.Properties", "PropertiesChanged");
  // The arguments of PropertiesChanged are the interface, the changed values (none) and the names
  // of items whose value has to be asked for. The message differs from a genuine notice in its
  // sender.
  forged << QString(vesk::link::kTopicInterface) << QVariantMap() << QStringList{"lblLink"};
  QDBusConnection intruder = NewConnection();
  ASSERT_TRUE(intruder.send(forged));
  // The ping follows the signal on the same connection, so 0 means the notice was passed over and
  // not that it was late.
  RoundTrip(intruder, clientBus);
  EXPECT_EQ(notices.count(), 0);
}

TEST(LinkTest, ASecondSourceForTheSameServiceServesNothing) {
  vesk::link::Source first("VeskMove", "frmMove", NewConnection());
  ASSERT_TRUE(first.serving());
  first.SetItem("lblLink", "7");
  // The first source still holds the service name, so this one cannot get it, although its
  // connection is sound.
  vesk::link::Source second("VeskMove", "frmMove", NewConnection());
  EXPECT_FALSE(second.serving());
  second.SetItem("lblLink", "8");
  // Not serving does not stop a source from keeping its own values: 8 is readable here, while the
  // bus below still gives the first source's 7.
  EXPECT_EQ(second.Item("lblLink"), "8");
  const QDBusMessage reply = GetItem(NewConnection(), "VeskMove", "lblLink");
  EXPECT_EQ(reply.arguments().value(0).value<QDBusVariant>().variant().toString(), "7");
}

TEST(LinkTest, TheTopicDescribesItsItemAsAReadOnlyText) {
  vesk::link::Source source("VeskMove", "frmMove", NewConnection());
  source.SetItem("lblLink", "0");
  QDBusMessage introspect = QDBusMessage::createMethodCall(vesk::link::BusName("VeskMove"), vesk::link::TopicPath("frmMove"),
                                                           "org.freedesktop.DBus.Introspectable", "Introspect");
  const QDBusMessage reply = NewConnection().call(introspect, QDBus::BlockWithGui);
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  const QString xml = reply.arguments().value(0).toString();
  // The answer may describe standard interfaces too, with properties and methods of their own. The
  // counts below therefore look only at the part from the topic's opening tag to the next closing
  // tag.
  const qsizetype topic = xml.indexOf(QString("<interface name=\"%1\">").arg(vesk::link::kTopicInterface));
  // indexOf gives -1 when the interface is missing; the test stops here, as the cut below needs a
  // real position.
  ASSERT_GE(topic, 0) << xml.toStdString();
  const QString topicPart = xml.mid(topic, xml.indexOf("</interface>", topic) - topic);
  EXPECT_TRUE(topicPart.contains("<property name=\"lblLink\" type=\"s\" access=\"read\"/>")) << xml.toStdString();
  EXPECT_EQ(topicPart.count("<property"), 1) << xml.toStdString();
  EXPECT_EQ(topicPart.count("<method"), 0) << xml.toStdString();
}

TEST(LinkTest, ItemsCannotBeWrittenAndUnknownItemsAreErrors) {
  vesk::link::Source source("VeskMove", "frmMove", NewConnection());
  source.SetItem("lblLink", "0");
  QDBusConnection peer = NewConnection();
  // The interface is known and the item is not, which has an error name of its own, apart from the
  // one for writing.
  EXPECT_EQ(GetItem(peer, "VeskMove", "missing").errorName(), "org.freedesktop.DBus.Error.UnknownProperty");
  QDBusMessage set = QDBusMessage::createMethodCall(vesk::link::BusName("VeskMove"), vesk::link::TopicPath("frmMove"),
                                                    "org.freedesktop.DBus.Properties", "Set");
  // Set takes the interface, the item and the new value, the last wrapped in a variant.
  set << QString(vesk::link::kTopicInterface) << QString("lblLink") << QVariant::fromValue(QDBusVariant(QString("9")));
  EXPECT_EQ(peer.call(set, QDBus::BlockWithGui).errorName(), "org.freedesktop.DBus.Error.PropertyReadOnly");
  EXPECT_EQ(source.Item("lblLink"), "0");
}

TEST(LinkTest, MalformedRequestsGetErrorsAndTheSourceKeepsServing) {
  vesk::link::Source source("VeskMove", "frmMove", NewConnection());
  source.SetItem("lblLink", "0");
  QDBusConnection peer = NewConnection();
  // Sends any member with any arguments to the topic's path, so that calls no proper client would
  // make can be tried.
  auto call = [&](const QString& interface, const QString& member, const QList<QVariant>& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(vesk::link::BusName("VeskMove"), vesk::link::TopicPath("frmMove"), interface, member);
    message.setArguments(arguments);
    return peer.call(message, QDBus::BlockWithGui);
  };
  const QString properties = "org.freedesktop.DBus.Properties";
  // In order: no arguments, no item, a number in place of the interface, a foreign interface for
  // Get and for GetAll, and a member that does not exist.
  for (const auto& [member, arguments] : std::vector<std::pair<QString, QList<QVariant>>>{
           {"Get", {}},
           {"Get", {QString(vesk::link::kTopicInterface)}},
           {"Get", {42, QString("lblLink")}},
           {"Get", {QString("other.Interface"), QString("lblLink")}},
           {"GetAll", {QString("other.Interface")}},
           {"Frobnicate", {QString(vesk::link::kTopicInterface)}},
       }) {
    EXPECT_EQ(call(properties, member, arguments).type(), QDBusMessage::ErrorMessage) << member.toStdString();
  }
  // An item is a property; calling its name as a method must fail too.
  EXPECT_EQ(call("vesk.link.Topic", "lblLink", {}).type(), QDBusMessage::ErrorMessage);
  // After seven refused calls a proper one still gets the unchanged value.
  const QDBusMessage reply = GetItem(peer, "VeskMove", "lblLink");
  EXPECT_EQ(reply.arguments().value(0).value<QDBusVariant>().variant().toString(), "0");
}

TEST(LinkTest, WithoutABusNothingLinksAndTheSourceStillKeepsItsItems) {
  // No socket exists at this path, so the connection comes back unconnected. Its name stays clear
  // of the numbered peers.
  const QDBusConnection none = QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "no-bus");
  ASSERT_FALSE(none.isConnected());
  vesk::link::Source source("VeskMove", "frmMove", none);
  EXPECT_FALSE(source.serving());
  source.SetItem("lblLink", "1");
  EXPECT_EQ(source.Item("lblLink"), "1");
  vesk::link::Client client(none);
  EXPECT_FALSE(client.OpenNotify("VeskMove", "frmMove", "lblLink"));

  vesk::link::LinkLabel label;
  label.setBus(none);
  label.setLinkTopic("VeskMove|frmMove");
  label.setLinkItem("lblLink");
  // The label passes the client's failure on as false, and its mode stays at none instead of
  // claiming a link.
  EXPECT_FALSE(label.setLinkMode(vesk::link::kLinkNotify));
  EXPECT_EQ(label.linkMode(), vesk::link::kLinkNone);
}

TEST(LinkTest, TheLabelOpensItsLinkFromTopicAndItem) {
  vesk::link::LinkLabel label;
  const QDBusConnection labelBus = NewConnection();
  label.setBus(labelBus);
  QSignalSpy notices(&label, &vesk::link::LinkLabel::LinkNotify);
  QSignalSpy closes(&label, &vesk::link::LinkLabel::LinkClose);
  label.setLinkItem("lblLink");
  // No separator, no topic name after it, no service before it, and a space in the service: each
  // must leave the link unopened.
  for (const char* bad : {"VeskMove", "VeskMove|", "|frmMove", "Vesk Move|frmMove"}) {
    label.setLinkTopic(bad);
    EXPECT_FALSE(label.setLinkMode(vesk::link::kLinkNotify)) << bad;
  }
  label.setLinkTopic("VeskMove|frmMove");
  ASSERT_TRUE(label.setLinkMode(vesk::link::kLinkNotify));
  EXPECT_EQ(label.linkMode(), vesk::link::kLinkNotify);
  BusHasTakenIn(labelBus);
  const QDBusConnection sourceBus = NewConnection();
  // Held by pointer so that the source can be ended in the middle of the test.
  auto source = std::make_unique<vesk::link::Source>("VeskMove", "frmMove", sourceBus);
  source->SetItem("lblLink", "0");
  RoundTrip(sourceBus, labelBus);
  source->SetItem("lblLink", "1");
  EXPECT_TRUE(QTest::qWaitFor([&] { return notices.count() == 1; }));
  source.reset();
  EXPECT_TRUE(QTest::qWaitFor([&] { return closes.count() == 1; }));
  // The label goes back to none by itself when the source ends; nothing here sets the mode.
  EXPECT_EQ(label.linkMode(), vesk::link::kLinkNone);
}

}  // namespace
