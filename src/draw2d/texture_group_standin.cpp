// Stand-in: no 2D layer, so no texture is made and every group stays empty. While the file layer runs, a group's
// images are still read from their pack (blocking) and dropped, so a missing image ends the program through the
// file layer as it will with the real groups.
#include "draw2d/texture_group.h"

#include "app/file_loader.h"
#include "app/input_manager.h"
#include "app/standin_calls.h"
#include "app/strings.h"


namespace {

constexpr const char* kStandInStatusImagePack = "Data\\StatusImage\\FM00.cpk";
constexpr const char* kStandInPlaceholderName = "DUMMY.DDS";

struct ButtonHintPack {
    const char* path;
    int textures;
};
constexpr ButtonHintPack kStandInButtonHintPacks[] = {
    {"Data\\KZTDATA\\COMMON\\ButtonHintsPC.cpk", 7},    {"Data\\KZTDATA\\COMMON\\ButtonHintsPS4.cpk", 19},
    {"Data\\KZTDATA\\COMMON\\ButtonHintsXBOX.cpk", 19}, {"Data\\KZTDATA\\COMMON\\ButtonHintsSTEAM.cpk", 18},
    {"Data\\KZTDATA\\COMMON\\ButtonHintsSWITCH.cpk", 19},
};

// The button-hint pack of an input-device family: 1 and 5 PS4, 2 and 6 Xbox, 3 Steam, 4 Switch, others the PC's.
const ButtonHintPack& StandInButtonHintPack(InputDeviceFamily family) {
    switch (static_cast<int32_t>(family)) {
    case 1:
    case 5:
        return kStandInButtonHintPacks[1];
    case 2:
    case 6:
        return kStandInButtonHintPacks[2];
    case 3:
        return kStandInButtonHintPacks[3];
    case 4:
        return kStandInButtonHintPacks[4];
    default:
        return kStandInButtonHintPacks[0];
    }
}

// Reads one entry of a pack, blocking, and frees it.
void StandInReadEntry(const char* pack, const char* name) {
    LoadResult result;
    while (LoadFileByName(pack, name, &result) != 0) WaitFileLoads();
    FreeLoadResult(&result);
}

// Reads the images of a group: "ID%05d.DDS" for fewer than 2, else "ID%05d_%03d.DDS" numbered from 0.
void StandInReadImages(const char* pack, int imageId, int imageCount) {
    if (!plat::fs::IsInitialized() || pack == nullptr) return;
    char name[64];
    for (int n = 0; n < imageCount; ++n) {
        if (imageCount < 2) {
            FormatString(name, "ID%05d.DDS", imageId);
        } else {
            FormatString(name, "ID%05d_%03d.DDS", imageId, n);
        }
        StandInReadEntry(pack, name);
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
    StandInReadEntry(kStandInStatusImagePack, kStandInPlaceholderName);
    const ButtonHintPack& hints = StandInButtonHintPack(GetInputManager().activeFamily);
    StandInReadImages(hints.path, 0, hints.textures);
}

void ReleaseCommonTextures() { NoteStandInCall("ReleaseCommonTextures"); }

int BindTextureGroupTexture(TextureGroup*, int) { return 0; }
