// The box both programs show when they cannot take their single-instance
// lock: without it a second copy could run beside the first.
#pragma once

#include "platform/system/single_instance.h"

namespace vesk {

// Shows why, with the program's name as the caption; the program then ends.
void ShowLockFailure(const system::SingleInstanceLock& lock, const char* programName);

}  // namespace vesk
