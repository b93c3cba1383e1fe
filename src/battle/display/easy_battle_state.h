// The simplified battle display's state, its steps and its drawing, for the display's own files and its tests.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "battle/calc/battle_calc.h"
#include "map/providers/easy_battle.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "ui/dialogs/window_tables.h"

struct TagMapState;

inline constexpr int32_t kEasyBattleTurboSpeed = 4;
inline constexpr uint32_t kEasyIconWhite = 0xFFFFFFFFu;
inline constexpr uint32_t kEasyIconGrey = 0xFF808080u;
inline constexpr uint32_t kEasyIconHidden = 0x00010101u;  // an icon drawn in this colour is invisible
inline constexpr int16_t kEasyNoEffect = -1;
// The pilot kind the 555 and 666 special kinds consult: the action records carry none, so it reads 0.
inline constexpr int32_t kEasyPilotKind = 0;

// Plate phases.
inline constexpr int32_t kPlateCameraPending = 0;
inline constexpr int32_t kPlatePlaying = 1;
inline constexpr int32_t kPlateBeforeSetup = 2;

// Display steps of the state (the record kinds 1, 2, 3, 5 and 8 are the caption phase).
inline constexpr int32_t kEasyStepStartParticipants = 9;
inline constexpr int32_t kEasyStepParticipants = 10;
inline constexpr int32_t kEasyStepLeaving = 11;
inline constexpr int32_t kEasyStepIdle = 12;

// Display steps of a participant entry.
inline constexpr int32_t kEasyPartWait = 1;
inline constexpr int32_t kEasyPartHit = 2;
inline constexpr int32_t kEasyPartNumber = 3;
inline constexpr int32_t kEasyPartDefended = 5;
inline constexpr int32_t kEasyPartMissed = 6;
inline constexpr int32_t kEasyPartGauges = 7;
inline constexpr int32_t kEasyPartSupport = 10;
inline constexpr int32_t kEasyPartSlide = 12;
inline constexpr int32_t kEasyPartDone = 15;

// One gauge of a participant: the values shown slide from start to target.
struct EasyBattleGauge {
    float start = 0, shown = 0, target = 0;
    int32_t max = 0;
};

// The timers, gauges and flags of one participant slot of the current record.
struct EasyBattleParticipant {
    int16_t wait = 0;
    int32_t indicator = 0;
    EasyBattleGauge hp;
    EasyBattleGauge en;
    float duration = 0, elapsed = 0;
    int32_t gaugeStage = 0;
    // What the gauge program reads: HP now, HP maximum, EN now, EN maximum.
    std::array<int32_t, 4> program{};
    int16_t leaveEffect = kEasyNoEffect;
    uint8_t done = 0;
    uint8_t inPlace = 0;
    vela::mt::Coordinator* unit = nullptr;
    RobotObject* robot = nullptr;
};

// The sprite record the caption draws copy before each draw.
struct EasyBattleSprite {
    int32_t sheet = 0;
    int32_t row = 0;
    VirtualScreenPoint right;
    VirtualScreenPoint size;  // texels; drawn at twice the size
    VirtualScreenPoint mapWeapon;
    VirtualScreenPoint uv;
    VirtualScreenPoint left;
};

// One map icon of the frame: the unit's robot at `at` (bottom centre), facing 0 (right-hand side) or 1, in `colour`.
struct EasyBattleIcon {
    vela::mt::Coordinator* unit = nullptr;
    VirtualScreenPoint at;
    int32_t facing = 0;
    uint32_t colour = 0;
};
// Both sides' two members, support defender and three combination partners.
inline constexpr std::size_t kEasyBattleIconCapacity = 12;

// The indicator a participant draws last: its row of sheet 7 (-1 none yet) and the quad's top-left corner.
struct EasyBattleIndicatorDraw {
    int32_t row = -1;
    VirtualScreenPoint at;
};

// Sides: 0 the right-hand squad, 1 the left-hand squad (the record's screen side). Member slots 0 and 1.
struct EasyBattleState {
    // The battle summary the action-record writers deposit.
    BattleDisplaySummary summary;

    // Record cursor.
    int16_t recordIndex = 0;
    int16_t recordCount = 0;
    BattleActionRecord* record = nullptr;
    int32_t platePhase = kPlateBeforeSetup;
    int32_t step = kEasyStepIdle;
    rask::mt::TagDun* squad = nullptr;
    TagMapState* squadState = nullptr;

    // The member slots of both squads and the hidden flags of their icons.
    vela::mt::Coordinator* members[2][2] = {};
    uint8_t hidden[2][2] = {};

    // Panels in the 1920 x 1080 screen.
    VirtualScreenPoint panels[2][2];
    VirtualScreenPoint supportDefencePanels[2];
    VirtualScreenPoint comboPanels[2][3];

    std::array<EasyBattleParticipant, 2> parts{};

    // Shared effect handles.
    int16_t startEffect = kEasyNoEffect;    // effect 17
    int16_t defenceEffect = kEasyNoEffect;  // effects 18 and 19
    int16_t skillEffect = kEasyNoEffect;    // effect 20
    int32_t pausedEffect = kEasyNoEffect;   // effect 10
    uint8_t releasePaused = 0;
    uint8_t iconHiddenBySkill = 0;

    // Icon colours.
    uint32_t memberColours[2][2] = {};
    uint32_t supportAttackerColours[2] = {};
    uint32_t supportDefenceColours[2] = {};
    uint8_t supportDefenceLocked[2] = {};

    uint8_t kind5 = 0;  // the record that has just ended had kind 3 or 5
    uint8_t sideCodes[2] = {};
    int32_t motionStep = 0;

    // The slide of the support hand-over and the support-defence slide.
    float slideOffset = 0;
    int32_t slideQuarter = 0;

    // Drawing.
    KZT_Skin* skin = nullptr;
    DrawParam numberParams[2];
    DrawParam frameParams[2];
    EasyBattleSprite sprite;
    EasyBattleIndicatorDraw indicatorDraw;
    // The icons of the last frame, in drawing order.
    std::array<EasyBattleIcon, kEasyBattleIconCapacity> icons{};
    int32_t iconCount = 0;
    int32_t savedFramePreset = 0;
    int32_t savedScreenKind = 0;
    int16_t turboSpeed = kEasyBattleTurboSpeed;
};

// The effect slots as the display uses them. By default the effect player; a test installs its own.
struct EasyBattleEffectLayer {
    // Starts effect `id` at the screen point (x, y) in `group`; the slot or -1.
    int (*start)(int id, float x, float y, int group);
    bool (*inUse)(int slot);
    int (*frame)(int slot);
    void (*setFrameStep)(int slot, int step);
    void (*stop)(int slot);
    void (*setPaused)(int slot, int on);
    void (*update)(int group);
};
const EasyBattleEffectLayer& GetEasyBattleEffectLayer();
// Null: the effect player again.
void SetEasyBattleEffectLayer(const EasyBattleEffectLayer* layer);

// The 256 action records the display plays.
std::span<BattleActionRecord, kBattleActionRecordCapacity> GetEasyBattleRecords();
// Every byte 0, then the cannot-act reason of both participant entries -1.
void ClearEasyBattleRecords();

// The allocation of the state (AlignedAlloc16 by default; null restores it). Tests make it fail.
using EasyBattleAllocator = void* (*)(std::size_t);
void SetEasyBattleAllocator(EasyBattleAllocator allocator);
// The caption counter beside the state.
int8_t& EasyBattleCaptionCounter();

// The side of a record (0 right-hand, 1 left-hand) and the member slot of an entry (0 or 1).
inline int EasyRecordSide(const BattleActionRecord& record) { return record.screenSide != 0 ? 1 : 0; }
inline int EasyEntrySlot(const ActionParticipant& entry) { return entry.member == 1 ? 1 : 0; }

// ---- the steps, for the display's own files and its tests ----
// Has the battle calculation write the records and the summary, then BeginEasyBattleRecords.
void SetupEasyBattleRecords(EasyBattleState& state);
// The display's start on the `count` records in the table: record 0 current, its panels, squad and participants,
// the member slots, the in-place flags of entries without unit and the side codes of the two squads.
void BeginEasyBattleRecords(EasyBattleState& state, int32_t count);
void ResetEasyBattleRecordState(EasyBattleState& state);
// The frame driver; 1 when finished.
int32_t DrawEasyBattlePlate(EasyBattleState& state);
int32_t StartEasyBattleParticipant(EasyBattleState& state, int32_t participant);
int32_t StepEasyBattleParticipant(EasyBattleState& state, int32_t participant);
// 1 when the last record has ended.
int32_t AdvanceEasyBattleRecord(EasyBattleState& state);
bool CheckParticipantLeaves(EasyBattleState& state, int32_t participant);
// 0 for every participant of a record without the support defence flag; 1..3 the support defender's placement.
int32_t GetSupportPlacement(const EasyBattleState& state, int32_t participant);
// The gauge motion; 1 once the targets have been held.
int32_t StepParticipantGauges(EasyBattleState& state, int32_t participant);
// The number a participant's value shows, or -1 for none.
int32_t EasyBattleShownNumber(const ActionParticipant& entry);
bool TurboHeldForEasyBattle();
bool IsEasyBattleRecordTwoUnits(const BattleActionRecord& record);

// ---- drawing (easy_battle_draw.cpp) ----
// The home panel of a side and member slot (the map-weapon panel in a map-weapon record).
VirtualScreenPoint EasyBattleHomePanel(const EasyBattleState& state, int32_t side, int32_t slot);
// "KZFK_EasyBattle_Back_Col_" with the letters of the left-hand and right-hand side codes; null for another code.
const char* EasyBattleBackgroundName(uint8_t leftCode, uint8_t rightCode);
// The dark cover, the plate and background, and the icons.
void DrawEasyBattleFrame(EasyBattleState& state);
// Lists the frame's icons in the state, then draws them.
void DrawEasyBattleIcons(EasyBattleState& state);
// Caption row 0..9 from sheet 6 at the record's position.
void DrawEasyBattleCaption(EasyBattleState& state, int32_t row);
void DrawEasyBattleSprite(EasyBattleState& state);
void DrawSpecialIndicator(EasyBattleState& state, const char* name, int32_t participant);
// The row of an indicator name in sheet 7; -1 for a name without row.
int32_t EasyBattleIndicatorRow(const char* name);
void DrawParticipantNumber(EasyBattleState& state, int32_t participant, int32_t value);
void DrawParticipantGauge(EasyBattleState& state, int32_t participant, int32_t gauge);
// The anchors of a participant's number and gauges.
VirtualScreenPoint EasyBattleNumberAnchor(const EasyBattleState& state, int32_t participant);
VirtualScreenPoint EasyBattleGaugeAnchor(const EasyBattleState& state, int32_t participant);
void AnimateParticipantPanel(EasyBattleState& state, int32_t participant);
int32_t StartPanelShake(EasyBattleState& state, int32_t participant);
// Starts a panel motion of `kind` with amplitude and step on the participant entry.
void StartPanelMotion(EasyBattleState& state, int32_t participant, int32_t kind, int32_t amplitude, int32_t step);
// The fixed captions and marks of a participant frame.
void DrawParticipantCaptions(EasyBattleState& state, int32_t participant);
// The gain and ailment indicators of a participant.
void DrawParticipantIndicators(EasyBattleState& state, int32_t participant);
void EasyBattlePlateElementHook(SkinRecord record, DrawParam* param);
