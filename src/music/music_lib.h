// The music-library interface through which the user's music folder is scanned.
#pragma once

class InterfaceMusicLib {
public:
    // The singleton, created on first use.
    static InterfaceMusicLib& Instance();
    // Deletes the singleton (the game manager's teardown); the next Instance makes a new one.
    static void DestroyInstance();
    // Resets the callback cursor (start-up).
    void ResetCursor();
};
