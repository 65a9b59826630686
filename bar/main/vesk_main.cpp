// Vesk, the bar.
#include "bar/main/bar_program.h"

int main(int argc, char** argv) { return vesk::RunBar(argc, argv); }
