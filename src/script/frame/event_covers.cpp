/*
 * Keeps the state of both covers in one file-local struct: the setters only record it, and
 * DrawEventCovers turns it into rectangles each time the frame drawing calls it.
 */
#include "script/frame/event_covers.h"

#include "draw2d/renderer2d.h"
#include "script/event_layer_frame.h"

namespace {

constexpr int kCoverPreset = 1;
constexpr float kCoverDepth = 0.2f;

struct EventCovers {
    bool eventCoverOn = false;
    int32_t eventCoverColour = 0;
    bool skipCoverOn = false;
};

EventCovers g_covers;

// Splits the ARGB value into channels and passes alpha last: 0x80000000 becomes red, green and
// blue 0 with alpha 128.
void DrawCover(uint32_t argb) {
    DrawColorRect(-1.0f, -1.0f, 1.0f, 1.0f, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                  static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24), kCoverPreset, kCoverDepth);
}

}  // namespace

void SetEventCover(bool on, int32_t colour) {
    g_covers.eventCoverOn = on;
    // Checked when stored, so GetEventCoverColour can index the table without a test.
    g_covers.eventCoverColour = colour >= 0 && colour < kEventCoverColourCount ? colour : 0;
}

bool IsEventCoverOn() { return g_covers.eventCoverOn; }

uint32_t GetEventCoverColour() { return kEventCoverColours[g_covers.eventCoverColour]; }

bool SetSkipCover(bool on) {
    g_covers.skipCoverOn = on;
    return true;
}

bool IsSkipCoverOn() { return g_covers.skipCoverOn; }

void DrawEventCovers() {
    if (g_covers.eventCoverOn) DrawCover(GetEventCoverColour());
    if (g_covers.skipCoverOn) DrawCover(kSkipCoverColour);
}
