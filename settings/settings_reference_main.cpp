// Writes the README's settings reference rows from the settings table:
//   vesk_settings_reference README.md    rewrites the file's rows in place
//   vesk_settings_reference              prints the rows
// `ninja -C build settings_reference` runs the first on the source tree's README.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "settings/settings_reference.h"

int main(int argc, char** argv) {
  if (argc == 1) {
    std::cout << vesk::SettingsReferenceRows();
    return 0;
  }
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " [README.md]\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string readme{std::istreambuf_iterator<char>(in), {}};
  if (!in.good() && !in.eof()) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  const auto rewritten = vesk::WithSettingsReference(readme);
  if (!rewritten) {
    std::cerr << argv[1] << ": no settings reference table (\"| Key | Value | Type | Default | Meaning |\")\n";
    return 1;
  }
  if (*rewritten == readme) {
    std::cout << argv[1] << ": the settings reference is up to date\n";
    return 0;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << *rewritten;
  if (!out.flush()) {
    std::cerr << argv[1] << ": cannot be written\n";
    return 1;
  }
  std::cout << argv[1] << ": the settings reference rows were written from settings/settings_table.def\n";
  return 0;
}
