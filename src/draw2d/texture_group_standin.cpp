// Stand-in: no 2D layer, so no image is loaded and every group stays empty.
#include "draw2d/texture_group.h"

#include "app/standin_calls.h"

int LoadTextureGroup(const char*, int, int, TextureGroup* group) {
    if (group != nullptr) *group = TextureGroup{};
    return 0;
}

int LoadTextureGroupFromMemory(const void*, std::size_t, TextureGroup* group) {
    if (group != nullptr) *group = TextureGroup{};
    return -1;
}

int ReleaseTextureGroup(TextureGroup* group) {
    if (group != nullptr) *group = TextureGroup{};
    return 0;
}

int ReleaseAllTextureGroups() {
    NoteStandInCall("ReleaseAllTextureGroups");
    return 0;
}

int BindTextureGroupTexture(TextureGroup*, int) { return 0; }
