// The main function of every test program.
//
// The program sets up what its cases need itself, so it runs the same by hand from any terminal as under CTest: SDL
// without a display or a sound device (the offscreen video and dummy audio drivers, whatever the desktop session
// sets), and the source tree the fixtures read the demo content from. The skin's program table is filled as the
// game's start-up fills it.
#include "intermission/unit_skin_programs.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("DUN_TEST_SOURCE_DIR", DUN_SOURCE_DIR, 0);
    RegisterUnitSkinPrograms();
    testing::InitGoogleTest(&argc, argv);
    // Death tests re-run the test program instead of forking a process that may hold other threads' locks.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
