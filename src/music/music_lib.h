// The music-library interface through which the user's music folder is scanned.
#pragma once

class InterfaceMusicLib {
public:
    // The singleton, created on first use.
    static InterfaceMusicLib& Instance();
    // Resets the callback cursor (start-up).
    void ResetCursor();
};
