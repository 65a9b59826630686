// The bar's program: one copy only, the fonts, the theme lookup, then the
// window and the event loop.
#pragma once

#include <functional>

namespace vesk {

class frmVesk;

// `shown` runs once the bar's window is on the screen (for measurements).
int RunBar(int argc, char** argv, const std::function<void(frmVesk&)>& shown = {});

}  // namespace vesk
