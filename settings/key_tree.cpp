/*
 * Owns the four key handles and closes each once: a move leaves kNoHandle in the source, and
 * Close() empties every slot it has closed.
 */
#include "settings/key_tree.h"

#include <utility>

namespace vesk {

KeyTree::KeyTree(registry::Handle product, registry::Handle define, registry::Handle app, registry::Handle resume)
    : product_(product), define_(define), app_(app), resume_(resume) {}

KeyTree::~KeyTree() { Close(); }

KeyTree::KeyTree(KeyTree&& other) noexcept
    : product_(std::exchange(other.product_, registry::kNoHandle)),
      define_(std::exchange(other.define_, registry::kNoHandle)),
      app_(std::exchange(other.app_, registry::kNoHandle)),
      resume_(std::exchange(other.resume_, registry::kNoHandle)) {}

KeyTree& KeyTree::operator=(KeyTree&& other) noexcept {
  if (this != &other) {
    // The handles held so far would leak if they were overwritten unclosed. The self-check above
    // matters here: without it, this would close the very handles about to be taken.
    Close();
    product_ = std::exchange(other.product_, registry::kNoHandle);
    define_ = std::exchange(other.define_, registry::kNoHandle);
    app_ = std::exchange(other.app_, registry::kNoHandle);
    resume_ = std::exchange(other.resume_, registry::kNoHandle);
  }
  return *this;
}

void KeyTree::Close() {
  // Children before their parents, as they were opened the other way.
  for (registry::Handle* key : {&app_, &resume_, &define_, &product_}) {
    registry::CloseKey(*key);
    *key = registry::kNoHandle;
  }
}

}  // namespace vesk
