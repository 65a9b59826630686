/*
 * Runs a dbus-daemon as a child process for the life of the object. The constructor points the
 * child's stdout at a pipe and blocks until the daemon has printed its address there, so the bus
 * is ready for use once the object exists. The destructor ends the child.
 */
#include "tests/support/private_bus.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace testsupport {

PrivateBus::PrivateBus() {
  int out[2];
  if (pipe(out) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"), const_cast<char*>("--nofork"),
                  const_cast<char*>("--nopidfile"), const_cast<char*>("--print-address"), nullptr};
  const int spawned = posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // With our copy of the write end open, the read below would never see the end of the pipe if the
  // daemon died without printing.
  close(out[1]);
  if (spawned != 0) {
    std::fprintf(stderr, "PrivateBus: cannot start dbus-daemon\n");
    std::abort();
  }
  // The daemon prints its address once it listens.
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') address_ += c;
  close(out[0]);
  if (address_.empty()) {
    std::fprintf(stderr, "PrivateBus: dbus-daemon gave no address\n");
    std::abort();
  }
}

PrivateBus::~PrivateBus() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Reaps the child, so no zombie is left behind.
  waitpid(pid_, nullptr, 0);
}

}  // namespace testsupport
