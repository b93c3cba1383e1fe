// Effect packages: the start-up preload of the effect archive with its shared texture set, the package records,
// and the loader that brings in one package at a time (states 1, 10, 2, 3 and 33) with the camera zoom request.
#include "draw2d/effect/effect_package.h"
#include "draw2d/effect/effect_state.h"

#include "base/memory.h"
#include "app/files/pack_entry_table.h"
#include "draw2d/providers/boot_logo.h"
#include "app/progress/language_index.h"
#include "app/sound/sound_manager.h"
#include "map/map_camera.h"
#include "platform/os/log_sink.h"

#include <algorithm>
#include <cstring>

using namespace effect_internal;

namespace {

std::array<EffectAnimPackage, kEffectPackageCount> g_effectPackages;
EffectLoaderState g_effectLoader;
// The first records of g_effectPackages, up to this count, are the preloaded ones, and effect n
// sits in record n.
int32_t g_preloadedEffects = 0;
// The shared set of the preloaded packages (image 119 of the language texture pack).
TextureGroup g_sharedEffectTextures;
std::array<EffectCuePair, kEffectGlobalCueCapacity> g_globalCues = [] {
    std::array<EffectCuePair, kEffectGlobalCueCapacity> cues{};
    cues[0] = EffectCuePair{-1, 0};
    return cues;
}();

int LanguageTextureCount(int imageId) {
    const std::span<const uint8_t> counts = GetLanguageTextureCounts(GetLanguageIndex());
    return imageId >= 0 && static_cast<std::size_t>(imageId) < counts.size() ? counts[static_cast<std::size_t>(imageId)]
                                                                           : 1;
}

void LoadSharedEffectTextures() {
    SetTextureRegistrationOff();
    LoadTextureGroup(GetLanguageTexturePackPath(GetLanguageIndex()), kEffectSharedImageId,
                     LanguageTextureCount(kEffectSharedImageId), &g_sharedEffectTextures);
    SetTextureRegistrationOn();
}

// The records get copies of the set's pointers, not textures of their own, so this must follow
// each reload or release of the shared set, or they would point at textures already gone. The cast
// keeps the rest of the pending group as it was.
void GiveSharedSetToPreloaded() {
    for (int i = 0; i < g_preloadedEffects; ++i) {
        PendingTextureGroup& set = g_effectPackages[static_cast<std::size_t>(i)].set1;
        static_cast<TextureGroup&>(set) = g_sharedEffectTextures;
    }
}

// A copy of cue pairs into a buffer: at most capacity - 1 pairs, always ending with the end marker.
template <std::size_t N>
void CopyCues(std::span<const uint8_t> list, EffectCuePair (&out)[N]) {
    std::array<EffectCue, N> cues{};
    CopyEffectCues(list, cues);
    for (std::size_t i = 0; i < N; ++i) out[i] = EffectCuePair{cues[i].frame, cues[i].cue};
}

EffectSlot& RequestingSlot() { return Slots()[static_cast<std::size_t>(g_effectLoader.requestingSlot)]; }

// A package that fails its checks is not bound: its record is freed, the slot that asked for it stops and the
// loader goes back to idle.
void RefusePackage(EffectPackageError error) {
    plat::os::LogError("%s entry %d (effect %d): %s; the effect is not played\n", kEffectArchivePath,
                       g_effectLoader.id + 1, g_effectLoader.id, EffectPackageErrorText(error));
    FreeLoadResult(&g_effectLoader.load);
    if (g_effectLoader.package != nullptr) FreePackage(*g_effectLoader.package);
    EffectSlot& a = RequestingSlot();
    const int16_t id = a.id;
    ClearSlot(a);
    // Other slots of the same id cannot be waiting (no start while loading), but make sure none is left behind.
    for (EffectSlot& s : Slots()) {
        if (s.inUse != 0 && s.id == id && s.state == kEffectStateWaitPackage) ClearSlot(s);
    }
    g_effectLoader.package = nullptr;
    g_effectLoader.state = kEffectLoaderIdle;
}

// Entry 0 of the archive holds the preload count, so effect n is entry n + 1. The state moves on
// as soon as the load is accepted, not finished; StepPackageLoaded does the waiting.
void StartEntryLoad() {
    const int entry = g_effectLoader.id + 1;
    if (g_effectLoader.synchronous) {
        while (LoadFileByIndex(kEffectArchivePath, entry, &g_effectLoader.load) != 0) WaitFileLoads();
    } else if (TryStartLoadByIndex(kEffectArchivePath, entry, &g_effectLoader.load) != 0) {
        return;  // slot 0 is busy: try again next frame
    }
    g_effectLoader.state = kEffectLoaderPackageLoaded;
}

// A descriptor without textures leaves the set as it was, and CreatePendingTextures counts a set
// with no texture array as done.
void LoadDescriptorTextures(PendingTextureGroup& set, std::span<const uint8_t> descriptor, uint32_t key) {
    const int count = GetGnfTextureCount(descriptor);
    if (count <= 0) return;
    if (g_effectLoader.synchronous) {
        LoadTextureGroupByPointer(kEffectTextureArchivePath, g_effectLoader.id + 1, key, count, &set);
    } else {
        RequestKeyedTextureLoads(&set, kEffectTextureArchivePath, g_effectLoader.id + 1, key, count);
    }
}

// Reads the header from the package's own copy, as both callers have freed the load buffer by now.
// The zoom is asked for here rather than in FinishPackageLoad, which runs again at each poll for
// textures and would repeat it.
void EndOfLoad() {
    const EffectHeader header =
        ReadEffectHeader(std::span<const uint8_t>(g_effectLoader.package->header, kEffectHeaderSize));
    if (header.HasCameraZoom() && GetMapCamera() != nullptr) {
        g_effectLoader.zoom = EffectZoomRequest{true, 0, header.zoomDelay, header.ZoomValue()};
    }
    FinishPackageLoad();
}

void StepPackageLoaded() {
    if (IsFileLoadBusy() != 0) return;
    EffectLoaderState& l = g_effectLoader;
    // The record is looked up again by id, so whoever starts the loader must have put the id in
    // the record first; without it the package is refused.
    const int record = FindPackage(l.id);
    l.package = record >= 0 ? &g_effectPackages[static_cast<std::size_t>(record)] : nullptr;
    EffectPackageView view;
    const EffectPackageError error =
        ReadEffectPackage(std::span<const uint8_t>(l.load.buffer, l.load.size), view);
    if (l.package == nullptr || error != EffectPackageError::kNone) {
        RefusePackage(l.package == nullptr ? EffectPackageError::kNotATable : error);
        return;
    }
    EffectAnimPackage& p = *l.package;
    EffectSlot& a = RequestingSlot();
    a.package = record;
    // Only the header and animation outlive the load; the descriptors and cue lists are used up
    // below, before the load buffer is freed.
    const std::size_t size = view.headerAndAnimation.size();
    p.data = static_cast<uint8_t*>(AlignedAlloc16(size));
    if (p.data == nullptr) {
        RefusePackage(EffectPackageError::kNotATable);
        return;
    }
    std::memcpy(p.data, view.headerAndAnimation.data(), size);
    p.header = p.data;
    p.animation = p.data + kEffectHeaderSize;
    p.animationSize = static_cast<uint32_t>(size - kEffectHeaderSize);
    p.ready = 0;
    a.header = p.header;
    a.animation = p.animation;
    a.animationSize = p.animationSize;
    const EffectHeader& header = view.header;
    if (header.HasSet1()) {
        // For effects 108 and 110 set 1 has already come from the language texture pack, so the
        // descriptor's textures are not loaded.
        if (!l.texturesLoaded) LoadDescriptorTextures(p.set1, view.set1Descriptor, view.set1Key);
        a.set1 = &p.set1;
    }
    if (header.HasSet2()) {
        LoadDescriptorTextures(p.set2, view.set2Descriptor, view.set2Key);
        a.set2 = &p.set2;
    }
    if (header.HasGlobalCues()) {
        std::array<EffectCue, kEffectGlobalCueCapacity> cues{};
        CopyEffectCues(view.globalCues, cues);
        for (std::size_t i = 0; i < cues.size(); ++i) g_globalCues[i] = EffectCuePair{cues[i].frame, cues[i].cue};
    }
    if (header.HasSlotCues()) {
        CopyCues(view.slotCues, a.cues);
        if (header.SoundSheet() != kEffectNoSoundSheet) {
            if (l.synchronous) {
                GetSoundManager().LoadSeBankAndWait(1, header.SoundSheet());
            } else {
                GetSoundManager().LoadSeBank(0, 1, header.SoundSheet());
            }
            // The early return keeps the load buffer; the sheet-waiting state of
            // UpdateEffectPackageLoader frees it and calls EndOfLoad. A blocking bank load takes
            // the same way and passes once the bank is idle.
            a.state = kEffectStateWaitPackage;
            l.state = kEffectLoaderWaitSheet;
            return;
        }
    }
    FreeLoadResult(&l.load);
    EndOfLoad();
}

// A request goes through two phases: count down and set the zoom, then wait for the camera to
// arrive and drop the request. A delay of 3 returns at 2 and 1 and sets the zoom at 0, in the
// third step; delays of 0 and 1 both set it in the first.
void StepZoomRequest() {
    EffectZoomRequest& zoom = g_effectLoader.zoom;
    if (!zoom.pending) return;
    MapCameraCtrl* camera = GetMapCamera();
    if (camera == nullptr) {
        zoom = EffectZoomRequest{};
        return;
    }
    if (zoom.phase == 0) {
        if (--zoom.delay > 0) return;
        MapCameraCtrl::SetZoom(camera, EffectCameraZoom(zoom.value), 2);
        zoom.phase = 1;
        return;
    }
    if (camera->IsMoveFinished()) zoom = EffectZoomRequest{};
}

}  // namespace

namespace effect_internal {

std::array<EffectAnimPackage, kEffectPackageCount>& Packages() { return g_effectPackages; }
EffectLoaderState& Loader() { return g_effectLoader; }
int32_t PreloadedCount() { return g_preloadedEffects; }

int FindPackage(int id) {
    for (int n = 0; n < kEffectPackageCount; ++n) {
        if (g_effectPackages[static_cast<std::size_t>(n)].id == id) return n;
    }
    return -1;
}

// For packages loaded on demand only: it releases set 1, which for a preloaded package is the
// shared set's textures. The kept buffer is not freed here.
void FreePackage(EffectAnimPackage& p) {
    AlignedFree(p.data);
    p.data = nullptr;
    p.id = -1;
    p.ready = 0;
    ReleaseTextureGroup(&p.set1);
    ReleaseTextureGroup(&p.set2);
    p.header = nullptr;
    p.animation = nullptr;
    p.animationSize = 0;
}

// There is one loader and no queue: a start while a package is loading would overwrite that
// request, so the caller must see the idle state first.
void StartLoader(int slot, int package, int id) {
    g_effectLoader.requestingSlot = slot;
    g_effectLoader.package = &g_effectPackages[static_cast<std::size_t>(package)];
    g_effectLoader.id = static_cast<int16_t>(id);
    g_effectLoader.state = kEffectLoaderStart;
}

}  // namespace effect_internal

const TextureGroup* GetSharedEffectTextures() { return &g_sharedEffectTextures; }
const EffectCuePair* GetEffectGlobalCues() { return g_globalCues.data(); }
int GetEffectPackageLoaderState() { return g_effectLoader.state; }
int GetPreloadedEffectCount() { return g_preloadedEffects; }

void ResetEffectSystem() {
    g_effectLoader.state = kEffectLoaderIdle;
    g_effectLoader.requestingSlot = 0;
    g_effectLoader.zoom = EffectZoomRequest{};
    for (EffectSlot& s : Slots()) ClearSlot(s);
}

void ClearEffectAnimPackages() {
    for (EffectAnimPackage& p : g_effectPackages) {
        // Only a package loaded on demand has data; a preloaded one reads from its kept buffer and
        // leaves data null.
        if (p.data != nullptr) {
            FreePackage(p);
        } else {
            // A preloaded package's set 1 is a copy of the shared set, which owns the textures.
            static_cast<TextureGroup&>(p.set1) = TextureGroup{};
        }
        p.kept.FreeBuffer();
        p = EffectAnimPackage{};
    }
    g_effectLoader.package = nullptr;
    g_preloadedEffects = 0;
}

void LoadEffectArchive() {
    ResetEffectSystem();
    ClearEffectAnimPackages();
    g_effectLoader.synchronous = false;
    LoadResult first;
    while (LoadFileByIndex(kEffectArchivePath, 0, &first) != 0) WaitFileLoads();
    // The table is given the load buffer, so the count is copied out before that buffer is freed
    // further down. With fewer than 4 bytes the count stays 0 and nothing is preloaded.
    const PackEntryTable table(std::span<const uint8_t>(first.buffer, first.size));
    const std::span<const uint8_t> counts = table.Entry(0);
    int32_t count = 0;
    if (counts.size() >= 4) std::memcpy(&count, counts.data(), 4);
    if (count < 0 || count > kEffectPackageCount) {
        plat::os::LogError("%s: %d preloaded effects asked for, at most %d are kept\n", kEffectArchivePath, count,
                           kEffectPackageCount);
        count = std::clamp(count, 0, kEffectPackageCount);
    }
    ReleaseTextureGroup(&g_sharedEffectTextures);
    LoadSharedEffectTextures();
    FreeLoadResult(&first);
    // The count includes packages that fail their checks below, so that record i belongs to effect
    // i throughout.
    g_preloadedEffects = count;
    for (int i = 0; i < count; ++i) {
        EffectAnimPackage& p = g_effectPackages[static_cast<std::size_t>(i)];
        static_cast<TextureGroup&>(p.set1) = g_sharedEffectTextures;
        // The load buffer is kept for the life of the program, out of the allocation registry's reach.
        while (LoadFileByIndexUnregistered(kEffectArchivePath, i + 1, &p.kept) != 0) WaitFileLoads();
        EffectPackageView view;
        const EffectPackageError error = ReadEffectPackage(std::span<const uint8_t>(p.kept.buffer, p.kept.size), view);
        if (error != EffectPackageError::kNone) {
            plat::os::LogError("%s entry %d (effect %d): %s; the effect is not played\n", kEffectArchivePath, i + 1,
                               i, EffectPackageErrorText(error));
            continue;
        }
        // The header and animation are used in place. The offset from the buffer's start turns the
        // view's read-only pointer into one the record can hold.
        p.header = p.kept.buffer + (view.headerAndAnimation.data() - p.kept.buffer);
        p.animation = p.header + kEffectHeaderSize;
        p.animationSize = static_cast<uint32_t>(view.animation.size());
        p.id = static_cast<int16_t>(i);
        p.ready = 1;
    }
}

void ReloadEffectTextures() {
    ReleaseTextureGroup(&g_sharedEffectTextures);
    LoadSharedEffectTextures();
    GiveSharedSetToPreloaded();
}

// The slots are stopped while the textures they may draw with still exist. The records then get
// the released set, and the kept buffers are not freed here, so ReloadEffectTextures is enough to
// bring the textures back.
void ReleaseEffectPackages() {
    g_effectLoader.zoom = EffectZoomRequest{};
    g_effectLoader.synchronous = false;
    for (EffectSlot& s : Slots()) StopEffectSlotEx(&s, 1);
    ReleaseTextureGroup(&g_sharedEffectTextures);
    GiveSharedSetToPreloaded();
}

// Takes one step per call, on the way from start through the package load to the wait for a sound
// sheet or for textures and back to idle. Effects 108 and 110 first load set 1 from the language
// pack. A step that has to wait leaves the state as it is, which LoadEffectPackagesNow takes as
// the sign to pump.
void UpdateEffectPackageLoader() {
    EffectLoaderState& l = g_effectLoader;
    switch (l.state) {
    case kEffectLoaderStart: {
        if (IsFileLoadBusy() != 0) break;
        l.texturesLoaded = false;
        if (l.id == 108 || l.id == 110) {
            const int imageId = l.id == 108 ? kEffectImageId108 : kEffectImageId110;
            PendingTextureGroup* set = &l.package->set1;
            const char* pack = GetLanguageTexturePackPath(GetLanguageIndex());
            if (l.synchronous) {
                LoadTextureGroupUnregistered(pack, imageId, LanguageTextureCount(imageId), set);
            } else {
                RequestTextureLoads(&set, pack, imageId, LanguageTextureCount(imageId));
            }
            l.state = kEffectLoaderLanguageTextures;
        } else {
            StartEntryLoad();
        }
        break;
    }
    case kEffectLoaderLanguageTextures:
        // A blocking load has its textures already; an asynchronous one waits for them.
        if (!l.synchronous && !CreatePendingTextures(&l.package->set1)) break;
        if (IsFileLoadBusy() != 0) break;
        l.texturesLoaded = true;
        StartEntryLoad();
        break;
    case kEffectLoaderPackageLoaded: StepPackageLoaded(); break;
    case kEffectLoaderWaitSheet:
        if (GetSoundManager().IsSeBankLoadIdle() == 0) break;
        FreeLoadResult(&l.load);
        EndOfLoad();
        break;
    case kEffectLoaderWaitTextures: FinishPackageLoad(); break;
    default: break;
    }
    // Runs in the idle state too, since a zoom can outlast the load that asked for it. A zoom
    // asked for in this update takes its first step here.
    StepZoomRequest();
}

// Runs the same steps to the end with blocking loads. RefusePackage ends in the idle state as
// well, so a bad package does not keep the loop going.
void LoadEffectPackagesNow() {
    g_effectLoader.synchronous = true;
    while (g_effectLoader.state != kEffectLoaderIdle) {
        const int32_t before = g_effectLoader.state;
        UpdateEffectPackageLoader();
        // A step that waits (for a file load or the sound sheet) keeps the file layer and the sound running.
        if (g_effectLoader.state == before) PumpFileLoadOnce();
    }
    g_effectLoader.synchronous = false;
}

// Also the polling step for asynchronous textures: set 2 is not looked at until set 1 is complete,
// and each call picks up where the last left off. Blocking loads skip this, as their textures are
// there already.
void FinishPackageLoad() {
    EffectLoaderState& l = g_effectLoader;
    EffectAnimPackage& p = *l.package;
    const EffectHeader header = ReadEffectHeader(std::span<const uint8_t>(p.header, kEffectHeaderSize));
    if (!l.synchronous) {
        if ((header.HasSet1() && !CreatePendingTextures(&p.set1)) ||
            (header.HasSet2() && !CreatePendingTextures(&p.set2))) {
            l.state = kEffectLoaderWaitTextures;
            return;
        }
    }
    p.ready = 1;
    l.state = kEffectLoaderIdle;
    EffectSlot& a = RequestingSlot();
    a.state = kEffectStatePlaying;
    a.ready = 1;
    // A stop that came during the load was put off until now; the slot is marked playing first and
    // then stopped, without its child being attached.
    if (a.stopRequested != 0) {
        a.stopRequested = 0;
        StopEffectSlotEx(&a, 0);
    } else {
        AttachChild(a);
        // The mask keeps the low 14 bits, so the delay is 0 to 16383 and fits the field: 0x4005
        // gives 5.
        a.delay = static_cast<int16_t>(header.startDelay & 0x3fff);
    }
}
