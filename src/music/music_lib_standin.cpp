// Stand-in: there is no music library; the interface exists and has no cursor to reset.
#include "music/music_lib.h"

InterfaceMusicLib& InterfaceMusicLib::Instance() {
    static InterfaceMusicLib library;
    return library;
}

void InterfaceMusicLib::ResetCursor() {}
