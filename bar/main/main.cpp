// Vesk, the bar.
#include "bar/main/program.h"

int main(int argc, char** argv) { return vesk::RunBar(argc, argv); }
