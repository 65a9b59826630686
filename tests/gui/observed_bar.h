// The real bar started on a private key tree with its seams observed: the
// message boxes and sounds are recorded, the clock reads now_, and the tests
// run the timers' ticks themselves.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/whole_bar.h"
#include "bar/panels/resource_probe.h"
#include "platform/sound/sound.h"
#include "platform/system/clock.h"
#include "platform/system/message_box.h"
#include "settings/launcher_entries.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "tests/gui/fresh_start.h"
#include "tests/support/temp_dir.h"

class ObservedBarTest : public testing::Test {
 protected:
  testsupport::PrivateRegistry store_;
  std::vector<QString> messages_;
  std::vector<std::string> sounds_;
  vesk::system::LocalTime now_{};
  std::unique_ptr<vesk::frmVesk> bar_;

  void SetUp() override {
    testsupport::FreshStart(store_.dir());
    vesk::ForgetResourceProbeForTesting();
    vesk::system::SetMessageBoxHandler(
        [this](const QString& text, const QString&, vesk::system::MessageIcon) { messages_.push_back(text); });
    vesk::sound::SetSoundHandler([this](const std::string& file, unsigned) {
      sounds_.push_back(file);
      return true;
    });
    vesk::system::SetClockHandler([this] { return now_; });
    StartBar();
  }
  void TearDown() override {
    bar_.reset();
    vesk::system::SetMessageBoxHandler(nullptr);
    vesk::sound::SetSoundHandler(nullptr);
    vesk::system::SetClockHandler(nullptr);
    vesk::ForgetResourceProbeForTesting();
  }

  void StartBar() {
    bar_ = testsupport::StartBar(store_.dir());
    bar_->panels().tmrMain.stop();
  }
  // What the bar's settings hold, changed as a load of other values would.
  void Change(const std::function<void(vesk::SettingsRecord&)>& change) {
    testsupport::ChangeSettings(bar_->settings(), change);
  }
};
