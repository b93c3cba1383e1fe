#include "app/boot/crash_guard.h"
#include "app/boot/game_main.h"
#include "data/director/startup_values.h"

int main() {
    // The data model's start-up values are set before the game's main function runs.
    InitDataModelStartUpValues();
    return ProcessEntry(GameMain);
}
