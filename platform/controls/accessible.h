// Screen-reader interfaces of the panel and the ribbon button (the command
// button is a QPushButton and gets Qt's own). Called by their constructors;
// installs the factory once per process.
#pragma once

namespace vesk::controls {

void InstallAccessibleFactory();

}  // namespace vesk::controls
