// Stand-in: there is no music library; the interface exists and has no cursor to reset.
#include "music/music_lib.h"

namespace {
InterfaceMusicLib* g_musicLib = nullptr;
}

InterfaceMusicLib& InterfaceMusicLib::Instance() {
    if (g_musicLib == nullptr) g_musicLib = new InterfaceMusicLib();
    return *g_musicLib;
}

void InterfaceMusicLib::DestroyInstance() {
    delete g_musicLib;
    g_musicLib = nullptr;
}

void InterfaceMusicLib::ResetCursor() {}
