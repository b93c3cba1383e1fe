#include "app/game_main.h"

int GameMain() {
    // Start-up, the frame loop and shut-down are not wired yet: the program starts and ends cleanly.
    return 0;
}
