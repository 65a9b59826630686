// Writes an NE icon library made of the given .ico files, the first as a
// named group and the rest numbered, as a seed for the icon fuzzer.
#include <fstream>
#include <iostream>
#include <iterator>

#include "tests/gui/icon_fixtures.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_icon_seeds OUT.icl ICO...\n";
    return 2;
  }
  std::vector<icon_fixtures::NeIconGroup> groups;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::vector<std::uint8_t> ico{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (ico.size() < 6) {
      std::cerr << "not an icon file: " << argv[i] << "\n";
      return 1;
    }
    if (i == 2)
      groups.push_back({std::string("MAIN"), 0, std::move(ico)});
    else
      groups.push_back({std::nullopt, static_cast<std::uint16_t>(i), std::move(ico)});
  }
  const std::vector<std::uint8_t> library = icon_fixtures::WriteNeIconLibrary(groups);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(library.data()), static_cast<std::streamsize>(library.size()));
  return out ? 0 : 1;
}
