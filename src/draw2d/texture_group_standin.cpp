// Stand-in: no 2D layer, so no texture is made and every group stays empty. While the file layer runs, a group's
// images are still read from their pack (blocking) and dropped, so a missing image ends the program through the
// file layer as it will with the real groups.
#include "draw2d/texture_group.h"

#include "app/files/file_loader.h"
#include "app/input/input_manager.h"
#include "app/flow/standin_calls.h"

namespace {

// The button-hint pack of an input-device family: 1 and 5 PS4, 2 and 6 Xbox, 3 Steam, 4 Switch, others the PC's.
const ButtonHintPack& StandInButtonHintPack(InputDeviceFamily family) {
    switch (static_cast<int32_t>(family)) {
    case 1:
    case 5:
        return kButtonHintPacks[1];
    case 2:
    case 6:
        return kButtonHintPacks[2];
    case 3:
        return kButtonHintPacks[3];
    case 4:
        return kButtonHintPacks[4];
    default:
        return kButtonHintPacks[0];
    }
}

// Reads one entry of a pack, blocking, and frees it.
void StandInReadEntry(const char* pack, const char* name) {
    LoadResult result;
    while (LoadFileByName(pack, name, &result) != 0) WaitFileLoads();
    FreeLoadResult(&result);
}

// Reads the images of a group.
void StandInReadImages(const char* pack, int imageId, int imageCount) {
    if (!plat::fs::IsInitialized() || pack == nullptr) return;
    char name[64];
    for (int n = 0; n < imageCount; ++n) {
        if (FormatTextureImageName(name, imageId, imageCount, n)) StandInReadEntry(pack, name);
    }
}

}  // namespace

int LoadTextureGroup(const char* packPath, int imageId, int imageCount, TextureGroup* group) {
    if (group != nullptr) *group = TextureGroup{};
    StandInReadImages(packPath, imageId, imageCount);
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

void LoadCommonTextures() {
    if (!plat::fs::IsInitialized()) return;
    StandInReadEntry(kStatusImagePack, kPlaceholderImageName);
    const ButtonHintPack& hints = StandInButtonHintPack(GetInputManager().activeFamily);
    StandInReadImages(hints.path, 0, hints.textures);
}

void ReleaseCommonTextures() { NoteStandInCall("ReleaseCommonTextures"); }

int BindTextureGroupTexture(TextureGroup*, int) { return 0; }
