#pragma once

namespace velmora {

// The program's main sequence: one running copy per executable name, the data module with its
// local database, the configuration, the main window and the message loop; the connections are
// closed at the end however the loop ended. Returns the process exit code.
int runTerminal(int argc, char **argv);

} // namespace velmora
