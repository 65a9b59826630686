// The one error box of both programs for a read or write of the key tree
// that failed.
#pragma once

namespace vesk {

void ShowRegistryFailure();

}  // namespace vesk
