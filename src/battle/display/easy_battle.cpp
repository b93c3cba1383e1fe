// The simplified battle display's state, its lifecycle and the stepping from record to record.
#include "battle/display/easy_battle_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "base/memory.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/renderer2d.h"
#include "draw2d/screen_fade.h"
#include "draw2d/skin/skin.h"
#include "map/map_camera.h"
#include "map/map_weapon_attack.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr int32_t kFadeFrames = 10;
constexpr int32_t kEasyCameraPreset = 4;
constexpr int32_t kScreen1080 = 4;
constexpr int32_t kCameraStepCursorOption = 2;
constexpr int32_t kEffectMode = 1;
constexpr int32_t kShortPause = 30;
// RunCaptionPhase counts one per frame while the counter reads 20 or less and two per frame after
// that. Without turbo the first stretch takes 21 frames; the second tests 22, 24 and so on until
// 82 passes 80, another 31 frames, which makes 52 in all.
constexpr int32_t kCaptionSingleCounts = 20;
constexpr int32_t kCaptionLastCount = 80;
constexpr int32_t kDefenderFirstRow = 5;
constexpr uint32_t kGroupLeavesQuietly = 0x200;  // group record flag bit 9
constexpr int32_t kLeaveEffectId = 21;
constexpr int32_t kEffectGroupPlate = 3;
constexpr int32_t kEffectGroupScreen = 5;
// Keeps bits 2 and 3, so a side code is 0, 4, 8 or 12, the four values EasyBattleBackgroundName
// accepts.
constexpr uint8_t kSideCodeMask = 0x0C;

EasyBattleState* g_state = nullptr;
EasyBattleAllocator g_allocator = AlignedAlloc16;
int8_t g_captionCounter = 0;
std::array<BattleActionRecord, kBattleActionRecordCapacity> g_records{};

int PlayerStart(int id, float x, float y, int group) {
    const int slot = StartEffect(id, kEffectMode, 0.0f, 0.0f, 0.0f, 1, group, 0, 0, 0, nullptr, 1.0f, 255, 255, 255, 255);
    if (slot >= 0) SetEffectDesignPosition(slot, x, y);
    return slot;
}
bool PlayerInUse(int slot) { return IsEffectSlotInUse(slot) != 0; }
void PlayerStop(int slot) { StopEffectSlot(slot, 0); }
void PlayerSetPaused(int slot, int on) { SetEffectPaused(slot, on); }

constexpr EasyBattleEffectLayer kPlayerLayer{PlayerStart,     PlayerInUse, GetEffectFrame,   SetEffectFrameStep,
                                             PlayerStop,      PlayerSetPaused, UpdateEffectSlots};
const EasyBattleEffectLayer* g_effectLayer = &kPlayerLayer;

const EasyBattleEffectLayer& Fx() { return *g_effectLayer; }

bool CancelHeld() { return GetInputManager().IsHeld(kActionCancel); }

uint8_t SideCodeOf(TagDun* squad) {
    return squad != nullptr ? static_cast<uint8_t>(squad->State().side & kSideCodeMask) : 0;
}

// A handle whose slot has ended is forgotten.
template <typename Handle>
void ForgetEnded(Handle& handle) {
    if (handle >= 0 && !Fx().inUse(handle)) handle = kEasyNoEffect;
}

template <typename Handle>
void StopHeld(Handle& handle) {
    // The handle is cleared even if its slot has already ended, so stopping twice does nothing the
    // second time.
    if (handle >= 0 && Fx().inUse(handle)) Fx().stop(handle);
    handle = kEasyNoEffect;
}

void StopEveryEffect(EasyBattleState& s) {
    for (EasyBattleParticipant& p : s.parts) StopHeld(p.leaveEffect);
    StopHeld(s.pausedEffect);
    StopHeld(s.startEffect);
    StopHeld(s.defenceEffect);
    StopHeld(s.skillEffect);
}

void RefreshMemberSlots(EasyBattleState& s) {
    // Right is index 0 and left is index 1, the same order as sideCodes. A side without a squad
    // keeps the members it had.
    TagDun* squads[2] = {s.summary.rightSquad, s.summary.leftSquad};
    for (int side = 0; side < 2; ++side) {
        if (squads[side] == nullptr) continue;
        s.members[side][0] = squads[side]->Unit();
        // A squad holds a single unit: its second member slot stays empty.
        s.members[side][1] = nullptr;
    }
}

void SetParticipantPanels(EasyBattleState& s) {
    for (int side = 0; side < 2; ++side) {
        for (int slot = 0; slot < 2; ++slot) s.panels[side][slot] = EasyBattleHomePanel(s, side, slot);
    }
    if (s.record != nullptr && s.record->mapWeapon != 0) s.panels[1][1] = EasyBattleMapWeaponPositions[1];
}

void SetSupportPanels(EasyBattleState& s) {
    for (int side = 0; side < 2; ++side) {
        // In a side's row of units, entry 1 is the support defender and entries 2 to 4 are the
        // combination partners. A panel is placed when its unit exists; the last partner of side 1
        // uses extra position 1 * 3 + 2 = 5.
        if (s.summary.units[side][1] != nullptr) s.supportDefencePanels[side] = EasyBattleAltPositions[side * 2 + 1];
        for (int k = 0; k < 3; ++k) {
            if (s.summary.units[side][2 + k] != nullptr) s.comboPanels[side][k] = EasyBattleExtraPositions[side * 3 + k];
        }
    }
}

void TickWait(EasyBattleParticipant& p) {
    // The floor at zero matters because turbo can take off more than is left, and StepLeaving
    // tests for exactly 0.
    p.wait = static_cast<int16_t>(std::max(0, p.wait - (TurboHeldForEasyBattle() ? kEasyBattleTurboSpeed : 1)));
}

// The record side's icon colour a leaving participant hides.
void HideLeavingIcon(EasyBattleState& s, int32_t participant) {
    const BattleActionRecord& r = *s.record;
    const int side = EasyRecordSide(r);
    const int slot = EasyEntrySlot(r.participants[participant]);
    if (r.mapWeapon != 0) {
        // DrawEasyBattleIcons shows a map weapon record as one icon in the colour of slot 0, so a
        // single-unit record hides slot 0 whatever slot its entry names.
        s.memberColours[side][IsEasyBattleRecordTwoUnits(r) ? slot : 0] = kEasyIconHidden;
    } else if (participant == 0 && r.supportDefence != 0) {
        s.supportDefenceColours[side] = kEasyIconHidden;
    } else if (participant == 0 && r.supportAttacker != 0) {
        s.supportAttackerColours[side] = kEasyIconHidden;
    } else {
        s.memberColours[side][slot] = kEasyIconHidden;
    }
}

bool RecordPartsDone(const EasyBattleState& s) {
    if (IsEasyBattleRecordTwoUnits(*s.record)) return s.parts[0].done != 0 && s.parts[1].done != 0;
    return s.parts[0].done != 0;
}

// The effect watch and the end of a record after the participants' frame.
int32_t FinishParticipantsFrame(EasyBattleState& s) {
    if (s.releasePaused != 0) {
        if (s.pausedEffect >= 0) Fx().setPaused(s.pausedEffect, 0);
        s.releasePaused = 0;
    }
    const int side = EasyRecordSide(*s.record);
    // The skill effect hides the side's first icon from its frame 10 to 54 and shows it again from
    // 55. iconHiddenBySkill limits both to a single write, so a colour set elsewhere in between is
    // not overwritten frame after frame. If the effect jumps over the whole window, neither branch
    // runs and the colour stays as it was.
    if (s.skillEffect >= 0) {
        const int frame = Fx().frame(s.skillEffect);
        if (frame >= 10 && frame < 55 && s.iconHiddenBySkill == 0) {
            s.memberColours[side][0] = kEasyIconHidden;
            s.iconHiddenBySkill = 1;
        } else if (frame >= 55 && s.iconHiddenBySkill != 0) {
            s.memberColours[side][0] = kEasyIconWhite;
            s.iconHiddenBySkill = 0;
        }
    }
    if (!RecordPartsDone(s)) return 0;
    const int count = IsEasyBattleRecordTwoUnits(*s.record) ? 2 : 1;
    bool anyLeaves = false;
    for (int i = 0; i < count; ++i) anyLeaves = anyLeaves || s.record->participants[i].outcomeSet != 0;
    // A result of 1 means the last record is over; it travels through DrawEasyBattlePlate to
    // UpdateEasyBattle, which then closes the display.
    if (!anyLeaves) return AdvanceEasyBattleRecord(s);
    for (int i = 0; i < count; ++i) {
        // The check can start the leave effect and set the step even when it answers false. When
        // it answers true, the pause goes to entry 0 for either participant, because that is the
        // wait StepLeaving counts down in ordinary records.
        if (!CheckParticipantLeaves(s, i)) continue;
        s.parts[0].wait = kShortPause;
        HideLeavingIcon(s, i);
    }
    // A record whose leaving entries all lacked a unit still moves on.
    if (s.step == kEasyStepParticipants) s.step = kEasyStepLeaving;
    return 0;
}

int32_t StepLeaving(EasyBattleState& s) {
    if (!RecordPartsDone(s)) return 0;
    const int count = IsEasyBattleRecordTwoUnits(*s.record) ? 2 : 1;
    // Ended effects must be forgotten before the test below, which holds the record as long as a
    // leave handle is zero or more. After that the pause has to run out.
    for (int i = 0; i < count; ++i) ForgetEnded(s.parts[i].leaveEffect);
    for (int i = 0; i < count; ++i) {
        if (s.parts[i].leaveEffect >= 0) return 0;
    }
    if (s.record->mapWeapon != 0) {
        TickWait(s.parts[0]);
        TickWait(s.parts[1]);
        if (s.parts[0].wait == 0 && s.parts[1].wait == 0) return AdvanceEasyBattleRecord(s);
        return 0;
    }
    TickWait(s.parts[0]);
    return s.parts[0].wait == 0 ? AdvanceEasyBattleRecord(s) : 0;
}

// The caption is drawn before the counter is tested, so without turbo it shows for 22 frames, at
// counts 0 to 21. The 22nd frame also clears defenderFirst, and the rest of the phase passes
// without the caption.
void RunCaptionPhase(EasyBattleState& s) {
    const BattleActionRecord& r = *s.record;
    // The cannot-act flag marks a reason other than choosing to defend.
    const bool bothUnable = r.participants[0].cannotAct != 0 && r.participants[1].cannotAct != 0;
    if (s.summary.defenderFirst != 0 && !bothUnable) DrawEasyBattleCaption(s, kDefenderFirstRow);
    const int32_t n = g_captionCounter;
    g_captionCounter = static_cast<int8_t>(n + 1);
    if (n <= kCaptionSingleCounts) return;
    s.summary.defenderFirst = 0;
    const int32_t m = g_captionCounter;
    g_captionCounter = static_cast<int8_t>(m + 1);
    if (m > kCaptionLastCount) {
        g_captionCounter = 0;
        s.step = kEasyStepStartParticipants;
    }
}

void MakeRecordCurrent(EasyBattleState& s) {
    // The clamp keeps the pointer inside the array even for an index out of range.
    // ResetEasyBattleRecordState sets the pointer to null, so this call has to follow it before
    // anything reads s.record.
    s.record = &g_records[static_cast<size_t>(std::clamp<int16_t>(s.recordIndex, 0, kBattleActionRecordCapacity - 1))];
}

void FreeState() {
    if (g_state == nullptr) return;
    // The state was built by placement new in a raw block, so its destructor is called by hand
    // before the block is unregistered and freed. Clearing the pointer makes a second call a
    // no-op.
    g_state->~EasyBattleState();
    UnregisterAllocation(g_state);
    AlignedFree(g_state);
    g_state = nullptr;
}

void SetSquad(EasyBattleState& s, TagDun* squad) {
    s.squad = squad;
    s.squadState = TagDun::GetMapState(squad);
}

}  // namespace

const EasyBattleEffectLayer& GetEasyBattleEffectLayer() { return *g_effectLayer; }
void SetEasyBattleEffectLayer(const EasyBattleEffectLayer* layer) {
    g_effectLayer = layer != nullptr ? layer : &kPlayerLayer;
}

std::span<BattleActionRecord, kBattleActionRecordCapacity> GetEasyBattleRecords() { return g_records; }

void ClearEasyBattleRecords() {
    for (BattleActionRecord& r : g_records) {
        // Zeroing makes both unit pointers null, which the display reads as no participant. The
        // two reasons are set afterwards because the fill would leave them at 0 instead of -1.
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        r.participants[0].cannotActReason = -1;
        r.participants[1].cannotActReason = -1;
    }
}

bool TurboHeldForEasyBattle() { return GetInputManager().IsHeld(kActionTurbo); }

bool IsEasyBattleRecordTwoUnits(const BattleActionRecord& record) { return record.participants[1].unit != nullptr; }

int8_t& EasyBattleCaptionCounter() { return g_captionCounter; }

EasyBattleState* GetEasyBattleState() { return g_state; }

void SetEasyBattleAllocator(EasyBattleAllocator allocator) {
    g_allocator = allocator != nullptr ? allocator : AlignedAlloc16;
}

// An earlier display is released first, so one state exists at a time. If the allocation fails,
// the pointer stays null and UpdateEasyBattle reports the display as finished on its first call.
bool CreateEasyBattleState() {
    ReleaseEasyBattle();
    void* block = g_allocator(sizeof(EasyBattleState));
    if (block == nullptr) {
        std::fprintf(stderr, "simplified battle display: no memory for its state (%zu bytes); the battle is not shown\n",
                     sizeof(EasyBattleState));
        return false;
    }
    g_state = new (block) EasyBattleState();
    RegisterAllocation(block, sizeof(EasyBattleState));
    EasyBattleState& s = *g_state;
    for (DrawParam& p : s.numberParams) InitDrawParam(p);
    for (DrawParam& p : s.frameParams) InitDrawParam(p);
    s.summary = BattleDisplaySummary{};
    ResetEasyBattleRecordState(s);
    s.recordIndex = 0;
    s.recordCount = 0;
    s.platePhase = kPlateBeforeSetup;
    s.turboSpeed = kEasyBattleTurboSpeed;
    for (int side = 0; side < 2; ++side) {
        s.memberColours[side][0] = s.memberColours[side][1] = kEasyIconWhite;
        s.supportAttackerColours[side] = s.supportDefenceColours[side] = kEasyIconWhite;
        s.hidden[side][0] = s.hidden[side][1] = 0;
    }
    s.skin = GetSystemSkin();
    g_captionCounter = 0;
    s.sprite = EasyBattleSprite{};

    ClearEasyBattleRecords();
    ResetEasyBattleRecordState(s);

    if (MapCameraCtrl* camera = GetMapCamera()) {
        camera->SetFramePreset(kEasyCameraPreset);
        s.savedFramePreset = camera->framePreset;
    }
    // Read before the switch to the 1080 screen, so that UpdateEasyBattle can give the former
    // screen back at the end.
    s.savedScreenKind = GetVirtualScreenKind();
    SetVirtualScreen(kScreen1080);

    SetupEasyBattleRecords(s);
    return true;
}

void SetupEasyBattleRecords(EasyBattleState& s) {
    BattleCalc& calc = GetBattleCalc();
    const int32_t count = IsMapWeaponAttack() ? calc.BuildMapWeaponActionRecords(g_records)
                                              : calc.BuildActionRecords(g_records);
    BeginEasyBattleRecords(s, count);
    calc.ClearBattleMarks();
}

// Puts the display at the first record. s.summary must be filled before this, since the support
// panels, member slots and side codes are taken from it.
void BeginEasyBattleRecords(EasyBattleState& s, int32_t count) {
    s.recordIndex = 0;
    s.platePhase = kPlateCameraPending;
    s.parts[0].done = s.parts[1].done = 0;
    s.recordCount = static_cast<int16_t>(std::clamp<int32_t>(count, 0, kBattleActionRecordCapacity));
    SetSupportPanels(s);
    // The record has to be current before the panels are placed, because their home positions
    // depend on its mapWeapon value.
    MakeRecordCurrent(s);
    SetParticipantPanels(s);
    // The step starts out as the record's kind. Kinds 1, 2, 3, 5 and 8 run the caption phase in
    // DrawEasyBattlePlate, which then moves on to kEasyStepStartParticipants, so kinds and step
    // constants share one number range.
    s.step = s.record->kind;
    SetSquad(s, s.record->squad);
    s.parts[0].unit = s.squad != nullptr ? s.squad->Unit() : nullptr;
    s.parts[1].unit = nullptr;
    for (int i = 0; i < 2; ++i) {
        s.parts[i].robot = s.parts[i].unit != nullptr ? s.parts[i].unit->robot : nullptr;
        s.record->participants[i].displayStep = 0;
    }
    RefreshMemberSlots(s);
    s.parts[0].inPlace = s.record->participants[0].unit == nullptr ? 1 : 0;
    s.parts[1].inPlace = s.record->participants[1].unit == nullptr ? 1 : 0;
    s.sideCodes[0] = SideCodeOf(s.summary.rightSquad);
    s.sideCodes[1] = SideCodeOf(s.summary.leftSquad);
}

// Clears what belongs to one record and leaves the index, count, panels, colours and member slots
// alone. The effect handles are forgotten here without a stop; StopEveryEffect does the stopping.
void ResetEasyBattleRecordState(EasyBattleState& s) {
    for (EasyBattleParticipant& p : s.parts) {
        p.unit = nullptr;
        p.robot = nullptr;
        p.wait = 0;
        p.indicator = 0;
        p.gaugeStage = 0;
        p.done = 0;
        p.inPlace = 0;
        p.leaveEffect = kEasyNoEffect;
    }
    s.record = nullptr;
    s.startEffect = s.defenceEffect = s.skillEffect = kEasyNoEffect;
    s.pausedEffect = kEasyNoEffect;
    s.releasePaused = 0;
    s.iconHiddenBySkill = 0;
    s.summary.defenderFirst = 0;
    s.step = kEasyStepIdle;
    g_captionCounter = 0;
}

// Advances the display by one frame and returns 1 when it is over or has no state, otherwise 0.
// After a 1 the state still exists until EndEasyBattle or ReleaseEasyBattle frees it.
int32_t UpdateEasyBattle() {
    if (g_state == nullptr) return 1;
    EasyBattleState& s = *g_state;
    SetVirtualScreen(kScreen1080);
    const int step = TurboHeldForEasyBattle() ? kEasyBattleTurboSpeed : 1;
    // Set again on each call, so the effects return to normal speed as soon as turbo is released.
    for (int32_t slot : {static_cast<int32_t>(s.parts[0].leaveEffect), static_cast<int32_t>(s.parts[1].leaveEffect),
                         static_cast<int32_t>(s.startEffect), static_cast<int32_t>(s.defenceEffect),
                         static_cast<int32_t>(s.skillEffect)}) {
        if (slot >= 0 && Fx().inUse(slot)) Fx().setFrameStep(slot, step);
    }
    MakeRecordCurrent(s);
    const int32_t finished = DrawEasyBattlePlate(s);
    ForgetEnded(s.startEffect);
    ForgetEnded(s.defenceEffect);
    ForgetEnded(s.skillEffect);
    if (finished != 1) return 0;
    StartScreenFade(FadeColor{0, 0, 0, 1}, FadeColor{0, 0, 0, 0}, kFadeFrames, 0.0f, 0);
    if (s.squadState != nullptr) s.squadState->pendingAction = 0;
    s.parts[0].done = s.parts[1].done = 0;
    if (MapCameraCtrl* camera = GetMapCamera()) camera->SetFramePreset(s.savedFramePreset);
    SetVirtualScreen(s.savedScreenKind);
    return 1;
}

int32_t DrawEasyBattlePlate(EasyBattleState& s) {
    if (s.recordCount <= 0 || CancelHeld()) {
        StopEveryEffect(s);
        return 1;
    }
    if (TurboHeldForEasyBattle()) g_captionCounter = static_cast<int8_t>(g_captionCounter + kEasyBattleTurboSpeed);
    // This phase lasts one frame: it asks the camera to move to the squad and returns. An ordinary
    // record starts a fade, while a map weapon record draws its frame straight away.
    if (s.platePhase == kPlateCameraPending) {
        if (s.squadState != nullptr) {
            RequestMapCameraMove(s.squadState->x, s.squadState->y, 0, kCameraStepCursorOption);
        }
        s.platePhase = kPlatePlaying;
        if (s.record->mapWeapon == 0) {
            StartScreenFade(FadeColor{0, 0, 0, 1}, FadeColor{0, 0, 0, 0}, kFadeFrames, 0.0f, 0);
        } else {
            DrawEasyBattleFrame(s);
        }
        return 0;
    }
    if (s.platePhase != kPlatePlaying) return 0;
    const MapCameraCtrl* camera = GetMapCamera();
    // Holds the record until the camera has taken the request and finished moving; no plate is
    // drawn meanwhile.
    if (IsMapCameraRequestPending() || (camera != nullptr && !camera->IsMoveFinished())) return 0;
    DrawEasyBattleFrame(s);
    const int32_t count = std::clamp<int32_t>(s.record->participantCount, 0, 2);
    switch (s.step) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 8: RunCaptionPhase(s); break;
    case kEasyStepStartParticipants:
        for (int32_t i = 0; i < count; ++i) StartEasyBattleParticipant(s, i);
        s.step = kEasyStepParticipants;
        break;
    case kEasyStepParticipants:
        for (int32_t i = 0; i < count; ++i) StepEasyBattleParticipant(s, i);
        return FinishParticipantsFrame(s);
    case kEasyStepLeaving: return StepLeaving(s);
    default: break;
    }
    return 0;
}

int32_t AdvanceEasyBattleRecord(EasyBattleState& s) {
    BattleActionRecord& r = *s.record;
    const int side = EasyRecordSide(r);
    for (const ActionParticipant& e : r.participants) {
        if (e.unit != nullptr && e.resultKind < 6) s.panels[side][EasyEntrySlot(e)].y += 15.0f;
    }
    if (r.mapWeapon == 0) {
        s.panels[side][0] = EasyBattleHomePanel(s, side, 0);
        s.panels[side][1] = EasyBattleHomePanel(s, side, 1);
        if (r.supportDefence != 0) s.supportDefencePanels[side] = EasyBattleAltPositions[side * 2 + 1];
    }
    // Taken from the record being left, before the index moves, and read by StepSlide during the
    // next one. Kind 3 sets it as well as kind 5.
    s.kind5 = r.kind == 3 || r.kind == 5 ? 1 : 0;
    if (s.recordIndex >= s.recordCount - 1) {
        s.parts[0].done = s.parts[1].done = 0;
        return 1;
    }
    ResetEasyBattleRecordState(s);
    ++s.recordIndex;
    MakeRecordCurrent(s);
    BattleActionRecord& next = *s.record;
    const bool first = next.participants[0].unit != nullptr;
    const bool second = next.participants[1].unit != nullptr;
    next.participantCount = static_cast<uint8_t>((first ? 1 : 0) + (second ? 1 : 0));
    // The loops in DrawEasyBattlePlate run from entry 0 up to this count. A unit in entry 1 alone
    // would give 1 and not be reached, so the count is raised to 2.
    if (!first && second) next.participantCount = 2;
    for (int i = 0; i < 2; ++i) {
        if (next.participants[i].unit == nullptr) s.parts[i].inPlace = 1;
    }
    if (next.mapWeapon != 0) {
        // A map weapon record goes back to the camera phase, so the map moves to its squad before
        // it plays.
        s.platePhase = kPlateCameraPending;
        s.sideCodes[1] = SideCodeOf(next.squad);
        for (auto& colours : s.memberColours) colours[0] = colours[1] = kEasyIconWhite;
    } else {
        s.platePhase = kPlatePlaying;
    }
    s.step = next.kind;
    SetSquad(s, next.squad);
    for (int i = 0; i < 2; ++i) {
        Coordinator* unit = next.participants[i].unit;
        if (unit == nullptr) continue;
        next.participants[i].displayStep = 0;
        s.parts[i].unit = unit;
        s.parts[i].robot = unit->robot;
    }
    RefreshMemberSlots(s);
    return 0;
}

bool CheckParticipantLeaves(EasyBattleState& s, int32_t participant) {
    const BattleActionRecord& r = *s.record;
    const ActionParticipant& e = r.participants[participant];
    // An entry without a unit answers true, and one with a unit but no outcome answers false.
    // Neither changes the step, which is why FinishParticipantsFrame sets it afterwards if needed.
    if (e.unit == nullptr || e.outcomeSet == 0) return e.unit == nullptr;
    bool result = true;
    if ((e.outcomeFlags & 0x8) != 0 && e.specialKind == 555) result = false;
    if ((e.outcomeFlags & 0x10) != 0 && e.specialKind == 777) result = false;
    const int side = EasyRecordSide(r);
    const int slot = EasyEntrySlot(e);
    if (e.specialKind == 777 && (e.outcomeFlags & 0x10) == 0) {
        VirtualScreenPoint at;
        int supportSide = -1;
        for (int k = 0; k < 2; ++k) {
            if (s.summary.units[k][1] != nullptr && s.summary.units[k][1] == e.unit) supportSide = k;
        }
        if (supportSide >= 0) {
            const int k = supportSide;
            if (s.members[k][0] == e.unit || s.members[k][1] == e.unit) {
                // A support defender who is also a member leaves from the opposite slot's place:
                // on side 1, slot 0 gives position 1 * 2 + 1 = 3 and slot 1 gives position 2.
                at = EasyBattleSlotPositions[static_cast<size_t>(k * 2 + (slot == 0 ? 1 : 0))];
                s.hidden[side][slot] = 1;
            } else {
                at = EasyBattleSlotPositions[static_cast<size_t>(k * 2)];
                s.supportDefenceColours[k] = kEasyIconHidden;
                // The lock stops StepSlide and EndSlide from colouring this icon again.
                s.supportDefenceLocked[k] = 1;
            }
        } else {
            at = EasyBattleHomePanel(s, side, slot);
            s.hidden[side][slot] = 1;
        }
        s.parts[participant].leaveEffect = static_cast<int16_t>(Fx().start(kLeaveEffectId, at.x, at.y, kEffectGroupScreen));
    }
    // Set even when the result is false, so the record still passes through StepLeaving and waits
    // for a running leave effect.
    s.step = kEasyStepLeaving;
    if (const RobotGroupRecord* group = e.unit->GetGroupRecord();
        group != nullptr && (group->flagsWord & kGroupLeavesQuietly) != 0) {
        result = false;
    }
    return result;
}

void EndEasyBattle() {
    StopScreenFade();
    GetBattleCalc().ClearBattleMarks();
    ClearEasyBattleRecords();
    FreeState();
}

void ReleaseEasyBattle() {
    ClearEasyBattleRecords();
    FreeState();
    g_captionCounter = 0;
}
