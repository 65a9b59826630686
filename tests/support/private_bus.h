// A D-Bus daemon of our own for one test process, so that nothing a test
// sends can reach the machine's or the desktop's buses.
#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

class PrivateBus {
 public:
  // Starts dbus-daemon with the session configuration; aborts when it cannot.
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  const std::string& address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

}  // namespace testsupport
