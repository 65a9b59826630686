// The four keys of the program's tree that the loaders and savers go
// through: Software\BRINNA'S OFFICE\Vesk, its Define and Resume keys and
// Define\App. One object owns them and closes them when it goes; whoever
// owns the stores holds it, and the stores and savers are given it.
#pragma once

#include "platform/registry/registry.h"

namespace vesk {

class KeyTree {
 public:
  // Nothing open: every use of a key fails (kInvalidHandle).
  KeyTree() = default;
  // Takes the four handles, open or 0, and closes them when it goes.
  KeyTree(registry::Handle product, registry::Handle define, registry::Handle app, registry::Handle resume);
  ~KeyTree();

  KeyTree(const KeyTree&) = delete;
  KeyTree& operator=(const KeyTree&) = delete;
  // The moved-from tree holds nothing.
  KeyTree(KeyTree&& other) noexcept;
  KeyTree& operator=(KeyTree&& other) noexcept;

  registry::Handle ProductKey() const { return product_; }
  registry::Handle DefineKey() const { return define_; }
  registry::Handle AppKey() const { return app_; }
  registry::Handle ResumeKey() const { return resume_; }

 private:
  void Close();

  registry::Handle product_ = registry::kNoHandle;
  registry::Handle define_ = registry::kNoHandle;
  registry::Handle app_ = registry::kNoHandle;
  registry::Handle resume_ = registry::kNoHandle;
};

}  // namespace vesk
