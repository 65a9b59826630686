// The move utility's program: one copy, started by the bar as "VeskMove DDE".
#pragma once

namespace vesk {

int RunMove(int argc, char** argv);

}  // namespace vesk
