// Stand-in: no map images and no unit-list cache exist. The language images are read at start-up and dropped (so a
// missing one ends the program as it will).
#include "map/map_resources.h"

#include "app/flow/boot_logo.h"
#include "base/standin_calls.h"
#include "draw2d/texture_group.h"

void ReloadLanguageImages() { NoteStandInCall("ReloadLanguageImages"); }
void ClearMapUnitListCache() {}
void ClearMapUnitListCacheAlt() { NoteStandInCall("ClearMapUnitListCacheAlt"); }

void LoadLanguageImages() {
    for (const int imageId : {5, 6}) {
        TextureGroup images;
        LoadLanguageTexture(imageId, &images);
        ReleaseTextureGroup(&images);
    }
}
