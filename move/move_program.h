// The move utility's program: one copy, started by the bar as "VeskMove DDE".
#pragma once

namespace vesk {

int RunMove(int argc, char** argv);

// True when the argument text is exactly "DDE"; otherwise tells the user
// that the bar's menu starts this program, and gives false.
bool StartedByTheBar(int argc, char** argv);

}  // namespace vesk
