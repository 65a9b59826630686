// Runs one program and prints its footprint on one line:
//   map_ms=<start to its first window mapped> rss_kib= pss_kib= threads=
//   (after SETTLE ms) cpu_ms_per_min= switches_per_min= (over IDLE ms after
//   that, all threads, scaled to a minute)
// then ends it. The window is found in the window manager's client list by
// its _NET_WM_PID.
// Usage: vesk_footprint_probe SETTLE-MS IDLE-MS PROGRAM [ARGUMENT...]
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  return reply ? reply->atom : XCB_ATOM_NONE;
}

std::vector<std::uint32_t> Property(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property) {
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, XCB_ATOM_ANY, 0, 4096), nullptr), &std::free);
  if (!reply || reply->format != 32) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

bool Viewable(xcb_connection_t* x, xcb_window_t window) {
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
      xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr), &std::free);
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// A managed, viewable window of `pid`.
bool Mapped(xcb_connection_t* x, xcb_window_t root, xcb_atom_t clients, xcb_atom_t pidAtom, pid_t pid) {
  for (const std::uint32_t window : Property(x, root, clients)) {
    const auto owner = Property(x, window, pidAtom);
    if (!owner.empty() && static_cast<pid_t>(owner[0]) == pid && Viewable(x, window)) return true;
  }
  return false;
}

long Field(const std::string& file, const char* name) {
  std::ifstream in(file);
  std::string line;
  const std::size_t length = std::strlen(name);
  while (std::getline(in, line))
    if (line.compare(0, length, name) == 0) return std::stol(line.substr(length));
  return 0;
}

std::vector<std::string> Tasks(pid_t pid) {
  std::vector<std::string> tasks;
  const std::string folder = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') tasks.push_back(folder + "/" + entry->d_name);
    closedir(dir);
  }
  return tasks;
}

struct Usage {
  double cpuMs = 0;
  long switches = 0;
};

// Each thread's use so far, by its task folder. Run time from schedstat
// (nanoseconds, finer than the clock ticks of stat).
std::map<std::string, Usage> Sample(pid_t pid) {
  std::map<std::string, Usage> usage;
  for (const std::string& task : Tasks(pid)) {
    std::ifstream schedstat(task + "/schedstat");
    unsigned long long ns = 0;
    schedstat >> ns;
    usage[task] = {static_cast<double>(ns) / 1e6, Field(task + "/status", "voluntary_ctxt_switches:") +
                                                      Field(task + "/status", "nonvoluntary_ctxt_switches:")};
  }
  return usage;
}

// The use between two samples, thread by thread: a thread that ended in
// between must not take its whole life's use off the total (idle pool
// threads do end; what one used in the window before it ended is lost), and
// one that started counts from zero.
Usage Between(const std::map<std::string, Usage>& before, const std::map<std::string, Usage>& after) {
  Usage used;
  for (const auto& [task, now] : after) {
    const auto then = before.find(task);
    const Usage start = then == before.end() ? Usage{} : then->second;
    used.cpuMs += now.cpuMs - start.cpuMs;
    used.switches += now.switches - start.switches;
  }
  return used;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: vesk_footprint_probe SETTLE-MS IDLE-MS PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const auto settle = std::chrono::milliseconds(std::atoi(argv[1]));
  const auto idle = std::chrono::milliseconds(std::atoi(argv[2]));
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "vesk_footprint_probe: no display\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  const xcb_atom_t clients = Atom(x, "_NET_CLIENT_LIST");
  const xcb_atom_t pidAtom = Atom(x, "_NET_WM_PID");

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  double mapMs = -1;
  while (Clock::now() - start < std::chrono::seconds(20)) {
    if (Mapped(x, root, clients, pidAtom, pid)) {
      mapMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::printf("map_ms=%.1f\n", mapMs);
  std::fflush(stdout);

  std::this_thread::sleep_until(start + settle);
  const std::string proc = "/proc/" + std::to_string(pid);
  const long rss = Field(proc + "/smaps_rollup", "Rss:");
  const long pss = Field(proc + "/smaps_rollup", "Pss:");
  const std::size_t threads = Tasks(pid).size();
  const auto before = Sample(pid);
  std::this_thread::sleep_for(idle);
  const Usage used = Between(before, Sample(pid));
  const double perMinute = 60000.0 / static_cast<double>(idle.count());
  std::printf("rss_kib=%ld pss_kib=%ld threads=%zu cpu_ms_per_min=%.1f switches_per_min=%.0f\n", rss, pss, threads,
              used.cpuMs * perMinute, static_cast<double>(used.switches) * perMinute);
  std::fflush(stdout);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  xcb_disconnect(x);
  return 0;
}
