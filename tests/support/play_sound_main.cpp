// Plays sounds as the programs do, for the sound tests: each argument pair is
// one step, run in order within one process (one sound server connection).
//   play FILE | play-nodefault FILE | stop | wait SECONDS
// Prints "1" or "0" for each play, as PlaySound returned.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/sound/sound.h"

int main(int argc, char** argv) {
  using vesk::sound::PlaySound;
  for (int i = 1; i < argc; ++i) {
    const std::string step = argv[i];
    const std::string value = i + 1 < argc ? argv[i + 1] : "";
    if (step == "stop") {
      PlaySound("", vesk::sound::SND_ASYNC);
      continue;
    }
    ++i;
    if (step == "wait") {
      std::this_thread::sleep_for(std::chrono::duration<double>(std::stod(value)));
    } else if (step == "play" || step == "play-nodefault") {
      const unsigned flags = vesk::sound::SND_ASYNC | (step == "play" ? 0 : vesk::sound::SND_NODEFAULT);
      std::printf("%d\n", PlaySound(value, flags) ? 1 : 0);
      std::fflush(stdout);
    } else {
      std::fprintf(stderr, "unknown step %s\n", step.c_str());
      return 2;
    }
  }
  return 0;
}
