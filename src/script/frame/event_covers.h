// The event layer's two full-screen covers over the 1280 x 720 virtual screen: the event cover (the wall fill of the
// fade commands) in one of four colours, and the opaque black skip cover shown while a skipped scene runs. The frame
// drawing draws the skip cover over the event cover.
#pragma once
#include <cstdint>

// Event cover colours by index (32-bit ARGB): 0 transparent, 1 opaque black, 2 opaque white, 3 half-transparent
// black. An index outside the table is taken as 0.
inline constexpr int32_t kEventCoverColourCount = 4;
inline constexpr uint32_t kEventCoverColours[kEventCoverColourCount] = {0x00000000u, 0xff000000u, 0xffffffffu,
                                                                       0x80000000u};
inline constexpr uint32_t kSkipCoverColour = 0xff000000u;

// Turns the event cover on or off with the colour index.
void SetEventCover(bool on, int32_t colour);
bool IsEventCoverOn();
// The event cover's colour (ARGB).
uint32_t GetEventCoverColour();
bool IsSkipCoverOn();
// The covers that are on, each a rectangle over the whole screen at depth 0.2: the event cover first, then the skip
// cover.
void DrawEventCovers();
