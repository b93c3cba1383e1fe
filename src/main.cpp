#include "app/crash_guard.h"
#include "app/game_main.h"

int main() { return ProcessEntry(GameMain); }
