// The main function of every test program.
//
// The program sets up what its cases need itself, so it runs the same by hand from any terminal as under CTest: SDL
// without a display or a sound device (the offscreen video and dummy audio drivers, whatever the desktop session
// sets), and the source tree the fixtures read the demo content from.
#include "draw2d/glib.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("DUN_TEST_SOURCE_DIR", DUN_SOURCE_DIR, 0);
    testing::InitGoogleTest(&argc, argv);
    // Death tests re-run the test program instead of forking a process that may hold other threads' locks.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int result = RUN_ALL_TESTS();
    // The 2D library a case made with the shared GL context would otherwise be destroyed after that context, when
    // the process ends, and call GL without one. Which case made it last depends on the order the cases run in.
    DestroyGLibInstance();
    return result;
}
