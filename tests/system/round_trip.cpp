// Waits until a program has handled everything the X server sent it so far,
// and the window manager everything it was asked, so that a test can check
// what a click or a key did, or that it did nothing, without sleeping.
//
// The program is pinged twice (_NET_WM_PING) at one of its windows. Qt
// answers a ping as it reads it, in order after the events before it, but
// reads its queue empty before it passes the input it read to its widgets:
// one answer proves only that the input was read. The second ping is sent
// once the first has come back, when that go has ended (unless yet more
// events kept it reading meanwhile), so it is read in a later go, and its
// answer comes after the widgets have handled the input, and after any box
// that input opened has been shown. The window manager is asked, before and
// after, for the frame extents of a window of our own
// (_NET_REQUEST_FRAME_EXTENTS): it answers in order after what came before,
// so what it sent the program is in the program's queue before the pings,
// and a window the program mapped or moved meanwhile is placed.
//
// Usage: vesk_round_trip WINDOW [SECONDS]   (WINDOW as xdotool prints it)
// Exits 0 when all came back, 1 when the window is gone or no answer came
// within SECONDS (10), 2 on a wrong call or no display.
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

class Display {
 public:
  Display() : connection_(xcb_connect(nullptr, nullptr)) {}
  ~Display() { xcb_disconnect(connection_); }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool ok() const { return xcb_connection_has_error(connection_) == 0; }
  xcb_connection_t* get() const { return connection_; }

  xcb_atom_t Atom(const char* name) const {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }

  // Reads events until `wanted` takes one or the deadline passes.
  bool WaitFor(Clock::time_point deadline, const std::function<bool(const xcb_generic_event_t&)>& wanted) {
    xcb_flush(connection_);
    for (;;) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const bool found = wanted(*event);
        std::free(event);
        if (found) return true;
      }
      if (xcb_connection_has_error(connection_)) return false;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left));
    }
  }

 private:
  xcb_connection_t* connection_;
};

bool IsClientMessage(const xcb_generic_event_t& event) { return (event.response_type & 0x7f) == XCB_CLIENT_MESSAGE; }

class RoundTrip {
 public:
  RoundTrip(Display& display, xcb_window_t window, xcb_window_t root, Clock::time_point deadline)
      : display_(display), window_(window), root_(root), deadline_(deadline) {
    protocols_ = display_.Atom("WM_PROTOCOLS");
    ping_ = display_.Atom("_NET_WM_PING");
    requestExtents_ = display_.Atom("_NET_REQUEST_FRAME_EXTENTS");
    extents_ = display_.Atom("_NET_FRAME_EXTENTS");
    // The answers to pings go to the root window.
    const std::uint32_t rootMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(display_.get(), root_, XCB_CW_EVENT_MASK, &rootMask);
    if (WindowManagerAnswers()) {
      probe_ = xcb_generate_id(display_.get());
      const std::uint32_t probeMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
      xcb_create_window(display_.get(), XCB_COPY_FROM_PARENT, probe_, root_, -10, -10, 1, 1, 0,
                        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &probeMask);
    }
  }

  // "" when everything came back, else what did not.
  std::string Run() {
    if (!AskWindowManager()) return "the window manager did not answer";
    for (std::uint32_t round = 1; round <= 2; ++round)
      if (std::string failed = Ping(round); !failed.empty()) return failed;
    if (!AskWindowManager()) return "the window manager did not answer";
    return "";
  }

 private:
  // A window manager that says it answers requests for frame extents.
  bool WindowManagerAnswers() {
    xcb_connection_t* c = display_.get();
    Reply<xcb_get_property_reply_t> check(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, root_, display_.Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
            nullptr),
        &std::free);
    if (!check || xcb_get_property_value_length(check.get()) != 4) return false;
    Reply<xcb_get_property_reply_t> supported(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root_, display_.Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
                               nullptr),
        &std::free);
    if (!supported) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    for (int i = 0; i < count; ++i)
      if (atoms[i] == requestExtents_) return true;
    return false;
  }

  bool AskWindowManager() {
    if (probe_ == XCB_WINDOW_NONE) return true;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = probe_;
    request.type = requestExtents_;
    xcb_send_event(display_.get(), 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    return display_.WaitFor(deadline_, [this](const xcb_generic_event_t& event) {
      if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
      const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      return notify.window == probe_ && notify.atom == extents_;
    });
  }

  std::string Ping(std::uint32_t round) {
    const std::uint32_t token = (static_cast<std::uint32_t>(getpid()) << 4) | round;
    xcb_client_message_event_t ping{};
    ping.response_type = XCB_CLIENT_MESSAGE;
    ping.format = 32;
    ping.window = window_;
    ping.type = protocols_;
    ping.data.data32[0] = ping_;
    ping.data.data32[1] = token;
    ping.data.data32[2] = window_;
    // No event mask: it goes to the program that made the window.
    xcb_connection_t* c = display_.get();
    if (Reply<xcb_generic_error_t> error(
            xcb_request_check(c, xcb_send_event_checked(c, 0, window_, XCB_EVENT_MASK_NO_EVENT,
                                                        reinterpret_cast<const char*>(&ping))),
            &std::free);
        error)
      return "the window is gone";
    const bool answered = display_.WaitFor(deadline_, [&](const xcb_generic_event_t& event) {
      if (!IsClientMessage(event)) return false;
      const auto& pong = reinterpret_cast<const xcb_client_message_event_t&>(event);
      return pong.window == root_ && pong.type == protocols_ && pong.data.data32[0] == ping_ &&
             pong.data.data32[1] == token && pong.data.data32[2] == window_;
    });
    return answered ? "" : "the program did not answer ping " + std::to_string(round);
  }

  Display& display_;
  xcb_window_t window_;
  xcb_window_t root_;
  Clock::time_point deadline_;
  xcb_atom_t protocols_ = XCB_ATOM_NONE;
  xcb_atom_t ping_ = XCB_ATOM_NONE;
  xcb_atom_t requestExtents_ = XCB_ATOM_NONE;
  xcb_atom_t extents_ = XCB_ATOM_NONE;
  xcb_window_t probe_ = XCB_WINDOW_NONE;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: vesk_round_trip WINDOW [SECONDS]\n");
    return 2;
  }
  char* end = nullptr;
  const unsigned long window = std::strtoul(argv[1], &end, 0);
  const int seconds = argc == 3 ? std::atoi(argv[2]) : 10;
  if (*end != '\0' || window == 0 || window > 0xffffffffUL || seconds <= 0) {
    std::fprintf(stderr, "vesk_round_trip: '%s' is no window, or '%s' no count of seconds\n", argv[1],
                 argc == 3 ? argv[2] : "10");
    return 2;
  }
  Display display;
  if (!display.ok()) {
    std::fprintf(stderr, "vesk_round_trip: no display\n");
    return 2;
  }
  xcb_connection_t* c = display.get();
  Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, static_cast<xcb_window_t>(window)), nullptr), &std::free);
  if (!geometry) {
    std::fprintf(stderr, "vesk_round_trip: there is no window %lu\n", window);
    return 1;
  }
  RoundTrip trip(display, static_cast<xcb_window_t>(window), geometry->root,
                 Clock::now() + std::chrono::seconds(seconds));
  if (const std::string failed = trip.Run(); !failed.empty()) {
    std::fprintf(stderr, "vesk_round_trip: %s (window %lu)\n", failed.c_str(), window);
    return 1;
  }
  return 0;
}
