#pragma once

namespace velmora {

// The program's main sequence: one running copy per executable name, the data module with its
// local database, the configuration, the main window and the message loop; the connections are
// closed at the end however the loop ended. Returns the process exit code.
int runTerminal(int argc, char **argv);

// Names the program "VELMORA" and sets up the font faces the screens ask for. The name is not made
// a display name, which Qt would append to every window title: each window and box carries
// exactly its own title ("終了前の確認").
void setUpApplication();

} // namespace velmora
