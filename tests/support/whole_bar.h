// The bar with the public face of each of its components, as the tests
// drive them.
#pragma once

#include "bar/alarm/alarm_controller.h"
#include "bar/launcher/launcher_grid.h"
#include "bar/link/move_link.h"
#include "bar/main/frm_vesk.h"
#include "bar/menu/options_menu.h"
#include "bar/panels/panel_stack.h"
#include "bar/tips/tip_controller.h"
