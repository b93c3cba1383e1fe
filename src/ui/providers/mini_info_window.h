// The mini information windows: while the player moves the map cursor freely, a land window with the terrain
// effects of the cursor cell and a unit window with the squad standing there (its slot-0 unit's pilot and robot,
// its command icons and status marks). The free cursor opens them as one task (kind 18); the target windows draw
// the unit window of the squad they point at with up to three forecast gauges. Also the squad label other map
// windows draw. Every window is a skin layout drawn by name.
#pragma once
#include <array>
#include <cstdint>

#include "draw2d/skin/skin.h"
#include "ui/ui_task.h"

class TagListMng;
struct DrawParam;

inline constexpr int kMiniInfoTask = 18;

// What the land window shows of the cursor cell's terrain: percent values and the terrain's name.
struct MiniInfoLandRecord {
    int32_t defenceBonus = 0;
    int32_t evasionBonus = 0;
    int32_t hpRecovery = 0;
    int32_t enRecovery = 0;
    const char* name = nullptr;
};

// What the unit window's callbacks read: the squad, four forecast values (negative: not shown) and the squad's
// three command icons.
struct MiniInfoUnitRecord {
    KZT_TagCoordSet link;
    std::array<int32_t, 4> forecast{-1, -1, -1, -1};
    uint8_t icons[3] = {};
};

class KZT_UIT_MiniInfoWindow : public KZT_UITask_Wnd {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // 0 while running; 1 once a close was asked for (the parent told (0, 7)).
    int Update(int unused) override;
    // Tells a listed parent (0, 7).
    void Close(int unused) override;
    // (0, 6) asks the window to close at its next update.
    int OnMessage(int message, int operation, void* value) override;

    vela::mt::Coordinator* shownUnit = nullptr;
    MiniInfoLandRecord* landRecord = nullptr;  // the opener's; null: no land window
    uint8_t side = 0;                          // 1: the unit window stands at the screen's right edge
    uint8_t icons[3] = {};
    std::array<int32_t, 4> forecast{-1, -1, -1, -1};
};

inline constexpr uint16_t kTaskCloseAtNextUpdate = 0x80;
// Messages between the free cursor and its information window: close (to the window), closed (to the cursor).
inline constexpr int kMiniInfoCloseMessage = 6;
inline constexpr int kMiniInfoClosedMessage = 7;

// The design width less 675 pixels as a normalised offset: 2 - 2 x 675 / w, w the skin's design width (1920 without
// a skin).
float GetInfoWindowRightOffset();
// Forgets the squad the unit window showed last, so the next window reads its icons afresh.
void ResetTagInfoCache();
// The side for the cursor's screen x as a fraction of the screen width: 1 below 0.3541, 0 above 0.6459, the given
// side between.
int32_t InfoWindowSideFor(float ratio, int32_t side);
// The unit window's side by the map cursor's screen x over the render target's width (1920 without one): 1 below
// 0.3541, 0 above 0.6459, the given side between; with draw parameters and side 1 the right offset is added to x.
int32_t GetInfoWindowSide(DrawParam* param, int32_t side);

// "KZFK_DL_Komado_MapLand" at (0, y) with the record.
void DrawMapLandWindow(MiniInfoLandRecord* record, float y);
// The unit window of the squad at (0, y); the side it stands on. Nothing (side unchanged) without a squad, off the
// map when `onMapOnly`, or outside the candidate list when one is given.
int32_t DrawTagInfoWindow(rask::mt::TagDun* tag, const TagListMng* candidates, bool onMapOnly, int32_t side,
                          const int32_t* forecast, bool computeSide, float y, SlideState* slide);
int32_t DrawUnitTagInfoWindow(vela::mt::Coordinator* unit, const TagListMng* candidates, bool onMapOnly,
                              int32_t side, const int32_t* forecast, bool computeSide, float y, SlideState* slide);

// The squad's label into text sub-part `index` of the part: a letter for event sortie squads, two digits for the
// others, nothing for kinds 4 and 5; the text style offset by the squad's kind and side.
void DrawTagLabel(rask::mt::TagDun* tag, SkinRecord part, int32_t index, DrawParam* param);
// The label's text and text-style offset (the label's rule without drawing).
struct TagLabel {
    char text[16] = {};
    int32_t styleOffset = 0;
};
TagLabel MakeTagLabel(const rask::mt::TagDun* tag);

// A squad's battle counter (capped at 10) as image n of the counter part's image sub-part 0, and its used extra
// actions: image sub-part i of the marks part for each runtime flag bit i (0 to 3). The battle preparation window
// shows them by the same rules. Nothing without a squad.
void DrawSquadBattleCounter(KZT_Skin& skin, SkinRecord counter, const rask::mt::TagDun* tag, DrawParam* param);
void DrawSquadExActionMarks(KZT_Skin& skin, SkinRecord marks, const rask::mt::TagDun* tag, DrawParam* param);

// The panes of the unit at a slot of the record's squad.
void DrawPilotPane(SkinRecord part, const MiniInfoUnitRecord* record, DrawParam* param, int32_t slot);
void DrawRobotPane(SkinRecord part, const MiniInfoUnitRecord* record, DrawParam* param, int32_t slot);

// The skin callbacks.
void MiniInfoLand_DrawValues(SkinRecord record, DrawParam* param);
void MiniInfoUnit_DrawHeader(SkinRecord record, DrawParam* param);
void MiniInfoUnit_DrawCrew(SkinRecord record, DrawParam* param);
void MiniInfoUnit_DrawStatus(SkinRecord record, DrawParam* param);
// The forecast values a unit window shows in kind-21 sub-parts 0, 1 and 2: values 1, 4 and 2 of the record, each
// at most 100; -1 where nothing is shown.
std::array<int32_t, 3> ShownForecastValues(const std::array<int32_t, 4>& forecast);
