// Driving modal windows from a test without blocking it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testsupport {

// Runs `open` (which enters a modal loop) and, once a modal window is up,
// `whileOpen` with it; `whileOpen` is expected to close it. Windows still
// open after five seconds are closed so that a failing test cannot hang.
inline void WithModal(const std::function<void()>& open, const std::function<void(QWidget*)>& whileOpen) {
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      poll.stop();
      whileOpen(modal);
    }
  });
  QTimer failsafe;
  failsafe.setSingleShot(true);
  QObject::connect(&failsafe, &QTimer::timeout, [] {
    ADD_FAILURE() << "modal window left open";
    while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  poll.start();
  failsafe.start(5000);
  open();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace testsupport
