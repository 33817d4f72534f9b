#pragma once
// SIGINT and SIGTERM end the GTK main loop, so the program shuts down the
// ordinary way: the sound device closes and the window goes.
namespace app {

void quitOnSignals();

}  // namespace app
