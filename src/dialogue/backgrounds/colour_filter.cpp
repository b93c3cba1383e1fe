/*
 * Keeps one shared tint colour, turns filter keys into packed colours and gives the colour back as
 * float factors for drawing. The colour and the enabled flag are separate: the per-frame calls
 * switch the flag and keep the colour, while the factors depend on the colour alone.
 */
#include "dialogue/backgrounds/colour_filter.h"

#include <array>

#include "dialogue/engine/scene_services.h"
#include "dialogue/persons/person_services.h"

namespace {

// Red sits in the lowest byte: (176, 144, 49) gives 0xFF3190B0. Opaque white would be 0xFFFFFFFF,
// which equals kNone, so white cannot be told from no filter.
constexpr int32_t Opaque(uint32_t r, uint32_t g, uint32_t b) {
    return static_cast<int32_t>(0xFF000000u | (b << 16) | (g << 8) | r);
}

// Filter key -> colour; key 0 is none.
constexpr std::array<int32_t, 9> kFilterKeyColours = {
    vela::mt::DoColorFilter::kNone, Opaque(176, 144, 49), Opaque(112, 112, 112),
    Opaque(255, 17, 55),            Opaque(196, 17, 204), Opaque(160, 160, 160),
    Opaque(80, 80, 80),             Opaque(11, 218, 81),  Opaque(44, 45, 210),
};

vela::mt::DoColorFilter* g_colourFilter = nullptr;

// The ends are returned exactly, free of rounding; between them the byte is scaled by about 1/255,
// so 112 gives about 0.439.
float ChannelFactor(uint32_t byte) {
    if (byte == 0) return 0.0f;
    if (byte == 255) return 1.0f;
    return static_cast<float>(byte) * 0.003921569f;
}

}  // namespace

namespace vela::mt {

DoColorFilter* GetColourFilter() {
    if (g_colourFilter == nullptr) g_colourFilter = new DoColorFilter();
    return g_colourFilter;
}

}  // namespace vela::mt

// Keys outside 0 to 8 count as no filter, which also keeps the index within the table.
int32_t ColourOfKey(int32_t key) {
    if (key < 0 || key >= static_cast<int32_t>(kFilterKeyColours.size())) return vela::mt::DoColorFilter::kNone;
    return kFilterKeyColours[static_cast<std::size_t>(key)];
}

void SetColourFilter(uint32_t colour) {
    vela::mt::DoColorFilter* filter = vela::mt::GetColourFilter();
    filter->colour = static_cast<int32_t>(colour);
    filter->enabled = true;
}

void ClearColourFilter() {
    vela::mt::DoColorFilter* filter = vela::mt::GetColourFilter();
    filter->colour = vela::mt::DoColorFilter::kNone;
    filter->enabled = false;
}

void ResetColourFilter() { ClearColourFilter(); }

// The per-frame flag is the enabled flag: the engine clears it before its frame and the message lines mark it
// while they draw.
void ClearColourFilterFrameFlag() { vela::mt::GetColourFilter()->enabled = false; }
void MarkColourFilterFrame() { vela::mt::GetColourFilter()->enabled = true; }

void DestroyColourFilter() {
    delete g_colourFilter;
    g_colourFilter = nullptr;
}

// Reads the pointer directly, so asking for the factors does not make the filter. Alpha is not
// handed out.
bool GetColourFilterFactors(float& r, float& g, float& b) {
    const vela::mt::DoColorFilter* filter = g_colourFilter;
    if (filter == nullptr || filter->colour == vela::mt::DoColorFilter::kNone) return false;
    const auto colour = static_cast<uint32_t>(filter->colour);
    r = ChannelFactor(colour & 0xFFu);
    g = ChannelFactor((colour >> 8) & 0xFFu);
    b = ChannelFactor((colour >> 16) & 0xFFu);
    return true;
}
