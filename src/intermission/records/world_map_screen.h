// The world-map screen a story script shows between sections: the looping animation of one of 55 locations with
// its name sliding in at the bottom right, ended by "Ok", either skip, or a display time running out. One screen at
// a time; CreateWorldMap, UpdateWorldMap and DestroyWorldMap (script/providers/world_map.h) drive it.
#pragma once
#include <cstdint>

inline constexpr int32_t kWorldMapLocationCount = 55;
// Location n plays effect 186 + n.
inline constexpr int32_t kWorldMapEffectBase = 186;
// The location animation loops over frames 125..243; the linked effect is held at frame 98.
inline constexpr int32_t kWorldMapLoopFirst = 125;
inline constexpr int32_t kWorldMapLoopLast = 243;
inline constexpr int32_t kWorldMapLinkedHold = 98;
// The caption moves once the animation is past this frame.
inline constexpr int32_t kWorldMapCaptionStart = 97;
inline constexpr float kWorldMapCaptionStep = 39.75f;
inline constexpr float kWorldMapCaptionStop = 795.0f;
inline constexpr float kWorldMapCaptionX = 960.0f;
inline constexpr float kWorldMapCaptionY = 1010.0f;
inline constexpr uint32_t kWorldMapCaptionColor = 0x00CAF2FEu;
inline constexpr uint32_t kWorldMapCaptionOpaque = 0xFFCAF2FEu;
inline constexpr int32_t kWorldMapFadeFrames = 20;

// Results of a closed screen.
inline constexpr int32_t kWorldMapOk = 1;
inline constexpr int32_t kWorldMapTimeUp = -1;
inline constexpr int32_t kWorldMapSkipNormal = -2;
inline constexpr int32_t kWorldMapSkipLong = -3;

// The screen interface: the caption step is the screen's own per-frame drawing.
class WMScreen {
public:
    virtual ~WMScreen() = default;
    virtual int32_t Query() const { return 0; }
    virtual void StepCaption() {}
};

class WorldMapManager : public WMScreen {
public:
    // Starts the location's effect and the opening fade; 1, or 3 for a location outside 1..55 or an effect that
    // could not start.
    int32_t Open(int32_t location, bool autoClose, int32_t frames);
    // One frame: 3 invalid, 0 running, else the result once closing and both effects have finished.
    int32_t Update();
    void StepCaption() override;

    uint8_t marker = 255;
    int32_t result = 0;
    int32_t timer = -1;
    int32_t mainSlot = -1;
    int32_t linkedSlot = -1;
    uint8_t lookupPending = 1;
    uint8_t opening = 0;
    uint8_t invalid = 0;
    uint8_t closing = 0;
    uint8_t started = 0;
    float captionX = 0.0f;
    uint32_t captionColor = kWorldMapCaptionColor;
    uint32_t alphaAccumulator = 0;
    int32_t captionFrames = 1;
    int32_t captionIndex = 0;
    uint8_t effectId = 0;

private:
    void StepWorldMapInput();
    void StartClosing();
    bool LinkedPlays() const;
};

// The caption key of location n (1..55), "_ERROR" for any other.
const char* WorldMapCaptionKey(int32_t location);
// The current screen (null when none).
WorldMapManager* GetWorldMapScreen();
