#include "app/boot/crash_guard.h"
#include "app/boot/game_main.h"

int main() { return ProcessEntry(GameMain); }
