// Makes the machine-wide key tree that the installation lays out: exactly
// the version stamp the programs write, so that they find it in place and
// never need to write it. VESK_REGISTRY_DIR names the folder.
#include "settings/registry_tree.h"

int main() { return vesk::StampVersion() == vesk::registry::kSuccess ? 0 : 1; }
