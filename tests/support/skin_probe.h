// A probe skin program for tests that draw a layout through its pane callbacks: while a SkinProbe lives it stands
// under a program id, and every program part of that id the skin runs is noted with what its draw parameters
// carried (the user data, the key item, flags, alpha, brightness, palette index and position). A program part's
// parameter tells the probe what to note: its low byte is the tag the draw is noted under, its next byte the number
// of bytes to copy from behind the user data (0: the user data is a value, or not read).
#pragma once
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_programs.h"

#include <cstdint>
#include <vector>

namespace testsupport {

struct ProbeDraw {
    int32_t tag = 0;
    const void* data = nullptr;
    std::vector<uint8_t> bytes;  // copied from behind the user data, as the parameter's second byte asks
    bool keyed = false;          // a key item was lent through the second user data
    SkinKeyItem key{};
    uint32_t flags = 0;
    uint16_t alpha = 0;
    uint16_t brightness = 0;
    uint8_t palette = 0;
    float x = 0, y = 0;

    // The user data read as a value handed over in the pointer field.
    int32_t Value() const { return static_cast<int32_t>(reinterpret_cast<intptr_t>(data)); }
};

class SkinProbe {
public:
    // Program id 36 unless another is given; the program that stood there before comes back with the probe.
    explicit SkinProbe(int programId = 36);
    ~SkinProbe();
    SkinProbe(const SkinProbe&) = delete;
    SkinProbe& operator=(const SkinProbe&) = delete;

    std::vector<ProbeDraw> draws;

    // The draws noted under a tag, in order.
    std::vector<ProbeDraw> Of(int32_t tag) const;
    // The tags of every draw, in order.
    std::vector<int32_t> Tags() const;

private:
    int programId_;
    SkinProgram saved_;
};

}  // namespace testsupport
