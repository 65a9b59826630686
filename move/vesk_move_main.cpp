// VeskMove, the move utility of the bar's launcher entries.
#include "move/move_program.h"

int main(int argc, char** argv) { return vesk::RunMove(argc, argv); }
