// The loaders that bring a battle archive entry in over several frames: a start function that asks for the files
// and a poll function that applies them, chained through the loader's step function until it is cleared.
#pragma once
#include <cstdint>

struct BattleArchiveLoader;
using BattleLoaderStep = void (*)(BattleArchiveLoader& loader);

struct BattleArchiveLoader {
    BattleLoaderStep step = nullptr;  // null while idle or done
    const uint8_t* data = nullptr;
    int32_t entry = -1;
};

// Releases the loader's file request and forgets what it loaded.
void ResetLoader(BattleArchiveLoader& loader);

// The loader of the title's demo battles: plays the demo records of one entry of the language's demo archive.
struct DemoLoader {
    int32_t status = 0;  // 0 running, 1 cancelled, 2 finished
    int8_t demoIndex = -1;
    int32_t entry = -1;  // -1 after release
    uint8_t* playbackState = nullptr;  // the state byte the loader drives AdvancePlayback with
};

// Starts the demo battles of entry `n` (0..2).
void StartDemoLoad(DemoLoader& loader, int n);
// One frame of the demo loader; its status.
int32_t RunDemoStep(DemoLoader& loader);
