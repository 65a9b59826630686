// Key and value names as the store compares and splits them. Internal to the
// registry layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk::registry::detail {

// The form in which names are compared: two names are the same key or value
// when their folded forms are equal. Names stored before invalid UTF-8 was
// refused fold by ASCII case only, so they can still be found and deleted.
std::string FoldName(std::string_view name);

// Splits "A\B\C" into its components; empty components are skipped.
std::vector<std::string_view> SplitPath(std::string_view path);

}  // namespace vesk::registry::detail
