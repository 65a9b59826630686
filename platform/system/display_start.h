// Making the application object of a program with windows.
#pragma once

#include <QApplication>
#include <memory>

namespace vesk::system {

// Makes the application named `program`, on X11 where there is an X
// display: the programs place their own windows, which only X11 allows.
// Where no display can be opened, says so in one line on standard error
// and ends the process with code 1, in place of the toolkit's abort and
// its advice to reinstall.
std::unique_ptr<QApplication> OpenDisplayOrExit(int& argc, char** argv, const char* program);

}  // namespace vesk::system
