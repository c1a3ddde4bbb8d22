// The program proper: configuration, start-up, the screens and shutdown.
#pragma once

// Runs the program on the back end already started. Returns when the
// program ends normally; error exits end the process through platform_exit.
void odelab_main();
