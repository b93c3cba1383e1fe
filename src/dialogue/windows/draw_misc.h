// Fixed drawing values the persons of the message layer choose from: the portrait frame presets (two rectangles
// with their corner colours and mode words, and an accent colour), the speaker colours and the packing of a colour
// into one word (bytes r, g, b, a from the lowest).
#pragma once
#include <array>
#include <cstdint>

#include "dialogue/persons/person_draw_record.h"

template <class T>
class HeapSingleton;

namespace MtA {

constexpr uint32_t PackColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t{r} + uint32_t{g} * 256u + uint32_t{b} * 65536u + uint32_t{a} * 16777216u;
}

struct PortraitFramePreset {
    static constexpr uint32_t kMode1 = 0x00800200u;
    static constexpr uint32_t kMode2 = 0x00800000u;
    static constexpr uint32_t kModeBit24 = 1u << 24;
    static constexpr uint32_t kMarker = 0x02000200u;
    static constexpr uint32_t kNoAccent = 0xFFFFFFFFu;

    std::array<float, 4> rect1;  // x0, y0, x1, y1
    uint32_t zero0;
    uint32_t mode1;
    std::array<uint32_t, 4> colours1;
    std::array<float, 4> rect2;
    uint32_t mode2;
    uint32_t marker1;
    std::array<uint32_t, 4> colours2;
    uint32_t marker2;
    std::array<uint32_t, 3> zero1;
    std::array<int32_t, 7> tail;  // 4, 4, -1, 0, 0, 255, -1
    uint32_t accent;
    std::array<uint32_t, 4> zero2;
};
static_assert(sizeof(PortraitFramePreset) == 36 * 4);

class DrawMisc {
public:
    static constexpr int32_t kPresetGetterCount = 15;

    static DrawMisc* Instance();
    static void DestroyInstance();
    virtual ~DrawMisc() = default;

    // Getter n of 1..15 (each names one of the eleven records); null outside.
    static const PortraitFramePreset* GetPortraitFramePreset(int32_t n);

    static constexpr uint32_t GetSpeakerAccentColour() { return PackColour(24, 207, 24, 255); }
    static constexpr uint32_t GetSpeakerShadeColour() { return PackColour(22, 41, 30, 255); }
    static constexpr uint32_t GetBlackColour() { return PackColour(0, 0, 0, 255); }

private:
    friend class HeapSingleton<DrawMisc>;
    DrawMisc() = default;
};

// The persons' face draws, each over a person draw record (a null record draws nothing):
// nothing at all;
void DrawMiscNothing(const vela::mt::PersonDrawRecord* record);
// the second monitor draw when `second` is set, else the first;
void DrawMiscMonitorFace(const vela::mt::PersonDrawRecord* record, bool second);
// the third (tinted) monitor draw;
void DrawMiscMonitorFace3(const vela::mt::PersonDrawRecord* record);
// the untinted face picture, only when both the record and the picture are given;
void DrawMiscFacePicture(const vela::mt::PersonDrawRecord* record, const void* picture);
// the face picture tinted with the record's base colour.
void DrawMiscFacePictureTinted(const vela::mt::PersonDrawRecord* record, const void* picture);

}  // namespace MtA
