// Stand-in: no map images and no unit-list cache exist. The language images are read at start-up and dropped (so a
// missing one ends the program as it will); the view buffer is a plain block.
#include "map/map_resources.h"

#include "app/flow/boot_logo.h"
#include "base/memory.h"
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

void* AllocMapViewBuffer() { return AlignedAlloc16(kMapViewBufferSize); }

void FreeMapViewBuffer(void* buffer) { AlignedFree(buffer); }
