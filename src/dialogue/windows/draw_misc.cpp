/*
 * Holds a compile-time table of portrait frame records and passes the persons' face draws on to
 * the person services. A getter number goes through a small index table to its record, so several
 * getters can share one. The lookup is static and reads constant data only, so it needs no
 * instance to have been created. The draw functions keep no state: they check their pointers and
 * forward the call.
 */
#include "dialogue/windows/draw_misc.h"

#include "data/heap_singleton.h"
#include "dialogue/persons/person_services.h"

namespace MtA {
namespace {

using Rect = std::array<float, 4>;
using Corners = std::array<uint32_t, 4>;

constexpr Rect kNoRect = {0.0f, 0.0f, 0.0f, 0.0f};
// The wide pair (records 5, 7, 9, 11) and the narrow pairs (records 6 and 8; record 10 20 pixels to the right).
constexpr Rect kWideTop = {2038.0f, 1841.0f, 2454.0f, 1997.0f};
// Each pair meets at a shared y, here 1997, and covers 416 by 208: the wide pair splits into 156
// over 52, the narrow ones into 52 over 156.
constexpr Rect kWideBottom = {2038.0f, 1997.0f, 2454.0f, 2049.0f};
constexpr Rect kNarrowTop = {1598.0f, 1952.0f, 2014.0f, 2004.0f};
constexpr Rect kNarrowBottom = {1598.0f, 2004.0f, 2014.0f, 2160.0f};
constexpr Rect kShiftedTop = {1618.0f, 1952.0f, 2034.0f, 2004.0f};
constexpr Rect kShiftedBottom = {1618.0f, 2004.0f, 2034.0f, 2160.0f};

constexpr uint32_t kGrey = PackColour(128, 128, 128, 255);
constexpr uint32_t kGreen = PackColour(24, 207, 24, 255);
constexpr uint32_t kBlack = PackColour(0, 0, 0, 255);
constexpr uint32_t kBlackVeil = PackColour(0, 0, 0, 160);
constexpr uint32_t kGreyVeil = PackColour(128, 128, 128, 160);
// The same green with alpha 0, packed as 0x0018CF18. It stays distinct from kNoAccent, whose value
// 0xFFFFFFFF is also what opaque white packs to, so that colour cannot serve as an accent.
constexpr uint32_t kGreenAccent = PackColour(24, 207, 24, 0);

constexpr Corners All(uint32_t colour) { return {colour, colour, colour, colour}; }

// Fills the struct by position, so the values must follow its field order; the size assertion
// would not notice two swapped fields of equal size. With bit24 set, both mode words gain the bit:
// 0x00800200 becomes 0x01800200 and 0x00800000 becomes 0x01800000.
constexpr PortraitFramePreset MakePreset(const Rect& rect1, const Corners& colours1, const Rect& rect2,
                                         const Corners& colours2, bool bit24, uint32_t accent) {
    const uint32_t extra = bit24 ? PortraitFramePreset::kModeBit24 : 0u;
    return PortraitFramePreset{
        rect1, 0u, PortraitFramePreset::kMode1 | extra, colours1, rect2, PortraitFramePreset::kMode2 | extra,
        PortraitFramePreset::kMarker, colours2, PortraitFramePreset::kMarker, {0u, 0u, 0u},
        {4, 4, -1, 0, 0, 255, -1}, accent, {0u, 0u, 0u, 0u},
    };
}

constexpr uint32_t kNone = PortraitFramePreset::kNoAccent;

// Records 1 to 11.
constexpr std::array<PortraitFramePreset, 11> kPresets = {{
    MakePreset(kNoRect, All(kGrey), kNoRect, All(kGrey), false, kNone),
    MakePreset(kNoRect, All(kGreen), kNoRect, All(kGreen), false, kGreenAccent),
    MakePreset(kNoRect, All(kBlack), kNoRect, All(kBlack), false, kNone),
    MakePreset(kNoRect, All(kBlackVeil), kNoRect, All(kGreyVeil), false, kNone),
    MakePreset(kWideTop, All(kGrey), kWideBottom, All(kGrey), true, kNone),
    MakePreset(kNarrowTop, {kBlack, kGrey, kGrey, kBlack}, kNarrowBottom, All(kGrey), false, kNone),
    MakePreset(kWideTop, All(kBlack), kWideBottom, All(kBlack), true, kNone),
    MakePreset(kNarrowTop, All(kBlack), kNarrowBottom, All(kBlack), false, kNone),
    MakePreset(kWideTop, All(kGreen), kWideBottom, All(kGreen), true, kGreenAccent),
    MakePreset(kShiftedTop, All(kGreen), kShiftedBottom, All(kGreen), false, kGreenAccent),
    MakePreset(kWideTop, All(kBlackVeil), kWideBottom, {kBlackVeil, kBlack, kBlack, kBlackVeil}, true, kNone),
}};

// The record (1-based) each getter 1..15 gives.
constexpr std::array<uint8_t, DrawMisc::kPresetGetterCount> kPresetOfGetter = {6, 8, 1, 3, 1, 3, 1, 3,
                                                                                5, 7, 10, 9, 11, 2, 4};

}  // namespace

DrawMisc* DrawMisc::Instance() { return HeapSingleton<DrawMisc>::Get(); }

void DrawMisc::DestroyInstance() { HeapSingleton<DrawMisc>::Destroy(); }

// The range check comes first because n - 1 indexes the table directly. Getter 9 reads entry 8,
// which is 5, and so gives kPresets[4], the grey wide pair. Getters 3, 5 and 7 return the same
// pointer, as do 4, 6 and 8. The record is constant static data, so the caller must not free it.
const PortraitFramePreset* DrawMisc::GetPortraitFramePreset(int32_t n) {
    if (n < 1 || n > kPresetGetterCount) return nullptr;
    return &kPresets[kPresetOfGetter[static_cast<std::size_t>(n - 1)] - 1u];
}

void DrawMiscNothing(const vela::mt::PersonDrawRecord*) {}

void DrawMiscMonitorFace(const vela::mt::PersonDrawRecord* record, bool second) {
    if (record == nullptr) return;
    if (second) {
        DrawFaceMonitor2(*record);
    } else {
        DrawFaceMonitor1(*record);
    }
}

void DrawMiscMonitorFace3(const vela::mt::PersonDrawRecord* record) {
    if (record != nullptr) DrawFaceMonitor3(*record);
}

void DrawMiscFacePicture(const vela::mt::PersonDrawRecord* record, const void* picture) {
    if (record != nullptr && picture != nullptr) DrawFacePicture(*record, picture);
}

// Only the record is checked here, unlike in DrawMiscFacePicture: a null picture is passed on to
// DrawFacePictureTinted.
void DrawMiscFacePictureTinted(const vela::mt::PersonDrawRecord* record, const void* picture) {
    if (record != nullptr) DrawFacePictureTinted(*record, picture);
}

}  // namespace MtA
