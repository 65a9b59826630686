// The alarm engine as a function of the time: ticks are simulated on whole
// seconds, no real waiting. Also the alarm dialog's field rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bar/alarm/alarm_engine.h"
#include "bar/alarm/alarm_time.h"

namespace {

using namespace vesk;

// Seconds since midnight as a clock reading.
vesk::system::LocalTime At(int seconds) {
  return {.year = 2024, .month = 6, .day = 3, .weekday = 1, .hour = seconds / 3600 % 24,
          .minute = seconds / 60 % 60, .second = seconds % 60};
}

constexpr int T(int hour, int minute, int second = 0) { return hour * 3600 + minute * 60 + second; }

// The running alarm timer, one tick per second.
struct AlarmRun {
  AlarmSettings alarm;
  std::string time = "07:30";
  AlarmEngineState state;
  AlarmTimerState timer = AlarmTimerState::Running;
  std::vector<int> sounds;  // seconds at which the sound started

  void Tick(int second) {
    const AlarmTickResult result = AlarmTimerTick(state, timer, alarm, time, At(second));
    timer = result.timer;
    if (result.playSound) sounds.push_back(second);
  }
  void Run(int from, int to) {
    for (int s = from; s < to; ++s) Tick(s);
  }
};

TEST(AlarmEngine, RingOnceSoundsAtTheFirstTickOfTheMinute) {
  AlarmRun run;
  run.alarm.Mode = 0;
  run.alarm.Interval = 1;
  run.Run(T(7, 29, 50), T(7, 40));
  EXPECT_EQ(run.sounds, (std::vector<int>{T(7, 30)}));
  EXPECT_EQ(run.state.AlarmRinging, 0);  // the phase ended, outside the minute
}

TEST(AlarmEngine, RingOnceStartedLateInTheMinuteStillRingsOnce) {
  AlarmRun run;
  run.alarm.Mode = 0;
  run.Run(T(7, 30, 42), T(7, 40));
  EXPECT_EQ(run.sounds, (std::vector<int>{T(7, 30, 42)}));
}

TEST(AlarmEngine, RepeatWithIntervalOneSoundsEveryTickUntilThePhaseEnds) {
  AlarmRun run;
  run.alarm.Mode = 1;
  run.alarm.Interval = 1;
  run.Run(T(7, 29, 59), T(7, 30));
  // The 181st tick after the trigger ends the phase.
  for (int tick = 0; tick <= 180; ++tick) run.Tick(T(7, 30) + tick);
  EXPECT_EQ(run.state.AlarmRinging, 1);
  ASSERT_EQ(run.sounds.size(), 181u);
  for (int i = 0; i < 181; ++i) EXPECT_EQ(run.sounds[i], T(7, 30) + i);
  run.Tick(T(7, 30) + 181);
  EXPECT_EQ(run.state.AlarmRinging, 0);
  EXPECT_EQ(run.sounds.size(), 181u);
  run.Run(T(7, 30) + 182, T(7, 40));
  EXPECT_EQ(run.sounds.size(), 181u);
}

TEST(AlarmEngine, RepeatWithIntervalFiveHoldsTheIntervalFromTheFirstSound) {
  AlarmRun run;
  run.alarm.Mode = 1;
  run.alarm.Interval = 5;
  run.Run(T(7, 29), T(7, 40));
  std::vector<int> expected;
  for (int s = T(7, 30); s <= T(7, 30) + 180; s += 5) expected.push_back(s);
  EXPECT_EQ(run.sounds, expected);  // 07:30:00, :05, ... 07:33:00, then the phase ends
}

TEST(AlarmEngine, SwitchingOffAndOnAgainWithinTheMinuteGoesOnWithTheCounts) {
  AlarmRun run;
  run.alarm.Mode = 1;
  run.alarm.Interval = 5;
  run.Run(T(7, 30), T(7, 30, 12));  // sounds at :00, :05, :10
  const AlarmEngineState before = run.state;
  // Off: the timer waits 60 s; on again 10 s later, before that tick.
  run.timer = AlarmTimerState::SwitchOffPending;
  run.timer = AlarmTimerState::Running;
  run.Run(T(7, 30, 22), T(7, 30, 30));
  EXPECT_EQ(before.AlarmRingCount, 11);
  EXPECT_EQ(run.state.AlarmRinging, 1);
  EXPECT_EQ(run.state.AlarmRingCount, 19);
  // The counts went on: the next sound came 5 ticks after the one at :10.
  EXPECT_EQ(run.sounds, (std::vector<int>{T(7, 30), T(7, 30, 5), T(7, 30, 10), T(7, 30, 25)}));
}

TEST(AlarmEngine, ThePendingTickClearsTheStateAndStopsTheTimer) {
  AlarmRun run;
  run.alarm.Mode = 1;
  run.alarm.Interval = 1;
  run.Run(T(7, 30), T(7, 30, 5));
  run.timer = AlarmTimerState::SwitchOffPending;
  run.Tick(T(7, 31, 5));  // the tick 60 s later, still inside the 3-minute phase
  EXPECT_EQ(run.timer, AlarmTimerState::Stopped);
  EXPECT_EQ(run.state.AlarmRinging, 0);
  EXPECT_EQ(run.state.AlarmRingCount, 0);
  EXPECT_EQ(run.state.AlarmSoundCount, 0);
  EXPECT_EQ(run.sounds.size(), 5u);
}

TEST(AlarmEngine, TimesThatAreNoNumbersNeverRing) {
  for (const std::string time : {"", "     ", "7:30", "ab:cd", "07:xx", "07", "07:3x", "-7:30"}) {
    AlarmRun run;
    run.time = time;
    run.alarm.Mode = 1;
    run.alarm.Interval = 1;
    run.Run(T(0, 0), T(0, 2));
    run.Run(T(7, 29), T(7, 32));
    EXPECT_TRUE(run.sounds.empty()) << '"' << time << '"';
  }
  const auto parsed = ParseAlarmTime("23:05");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->hour, 23);
  EXPECT_EQ(parsed->minute, 5);
  EXPECT_FALSE(ParseAlarmTime("7:30"));
}

TEST(AlarmDialogFields, LoadClampStepAndStore) {
  const AlarmFields loaded = AlarmFieldsFromTime("07:05");
  EXPECT_EQ(loaded.hour, "07");
  EXPECT_EQ(loaded.minute, "05");
  const AlarmFields blank = AlarmFieldsFromTime("   ");
  EXPECT_EQ(blank.hour, "00");
  EXPECT_EQ(blank.minute, "00");

  struct ClampCase {
    AlarmFields in, out;
  };
  const ClampCase clamps[] = {
      {{"24", "00"}, {"23", "00"}}, {{"2", "00"}, {"2", "00"}},  {{"12", "60"}, {"12", "59"}},
      {{"12", "59"}, {"12", "59"}}, {{"", "99"}, {"", "99"}},     // the hour stops the check
      {{"99", "99"}, {"23", "59"}}, {{"12", ""}, {"12", ""}},
  };
  for (const ClampCase& c : clamps) {
    AlarmFields fields = c.in;
    ClampAlarmFields(fields);
    EXPECT_EQ(fields.hour, c.out.hour) << c.in.hour << ":" << c.in.minute;
    EXPECT_EQ(fields.minute, c.out.minute) << c.in.hour << ":" << c.in.minute;
  }

  EXPECT_EQ(StepAlarmField("23", true, 23), "00");
  EXPECT_EQ(StepAlarmField("07", true, 23), "08");
  EXPECT_EQ(StepAlarmField("00", false, 23), "23");
  EXPECT_EQ(StepAlarmField("59", true, 59), "00");
  EXPECT_EQ(StepAlarmField("00", false, 59), "59");
  EXPECT_EQ(StepAlarmField("5", false, 59), "04");
  EXPECT_EQ(StepAlarmField("", true, 23), "01");  // an empty field counts as 00
  EXPECT_EQ(StepAlarmField("", false, 59), "59");

  EXPECT_EQ(AlarmTimeFromFields({"07", "30"}), "07:30");
  EXPECT_EQ(AlarmTimeFromFields({"7", "5"}), "07:05");
  EXPECT_EQ(AlarmTimeFromFields({"", " "}), "00:00");
}

}  // namespace
