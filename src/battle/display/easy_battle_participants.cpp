// The simplified battle display's participants: the start of each participant entry of a record by its result
// kind, its step machine frame by frame, the value number and the HP and EN gauges.
#include <algorithm>

#include "battle/display/easy_battle_state.h"
#include "data/coordinator.h"
#include "data/records/robot_data.h"
#include "data/squads/tag_dun.h"

namespace {

// Plays the reaction of one participant entry of the current action record in the simplified
// battle display. StartEasyBattleParticipant places the panel, starts the effects and picks the
// first step from the result kind; StepEasyBattleParticipant is then called per frame to count the
// timers down and run that step. The step itself lives in the record's entry, while the timers and
// gauges live in the state's slot of the same index, so both must belong to the same record. A hit
// passes from the hit step to the number and then the gauges, and a miss or a defence without a
// number skips the gauges. The record pointer must be set before these run.
constexpr int32_t kResultActing = 0;
constexpr int32_t kResultNotWritten = 1;
constexpr int32_t kResultSupportOwn = 2;
constexpr int32_t kResultSupportOther = 3;
constexpr int32_t kResultHitKind = 6;
constexpr int32_t kResultMiss = 7;
constexpr int32_t kResultDefended = 9;
constexpr int32_t kResultNegated = 10;
// Counted in units of DisplaySpeed: 30 calls at normal speed, 8 with turbo held, since 7 calls of
// 4 leave 2 and the eighth is clamped to 0.
constexpr int32_t kParticipantPause = 30;
constexpr int32_t kGaugeFrames = 30;
constexpr int32_t kGaugeHold = 20;
constexpr int32_t kEffectStart = 17;
constexpr int32_t kEffectBarrier = 18;
constexpr int32_t kEffectBarrierDamage = 19;
constexpr int32_t kEffectSkill = 20;
constexpr int32_t kEffectHeld = 10;
constexpr int32_t kGroupPlate = 3;
constexpr int32_t kGroupScreen = 5;


bool IsLiftedSpecial(int16_t kind) { return kind == 100 || kind == 3 || kind == 5 || kind == 7; }
bool IsIndicatedSpecial(int16_t kind) { return kind == 555 || kind == 777 || kind == 888; }

int32_t DisplaySpeed() { return TurboHeldForEasyBattle() ? kEasyBattleTurboSpeed : 1; }

int16_t StartAt(int32_t id, VirtualScreenPoint at, int32_t group) {
    return static_cast<int16_t>(GetEasyBattleEffectLayer().start(id, at.x, at.y, group));
}

// Effect 18 (no damage) or 19 for a barrier of defence kind 3 or 5.
void StartBarrierEffect(EasyBattleState& s, const ActionParticipant& e, VirtualScreenPoint at) {
    if (e.defenceKind != 3 && e.defenceKind != 5) return;
    s.defenceEffect = StartAt(e.value > 0 ? kEffectBarrierDamage : kEffectBarrier, at, kGroupScreen);
}

// The effect is paused as soon as it starts, and its slot is kept so that it can be resumed later.
// A failed start gives a negative slot, which must not reach setPaused.
void StartHeldEffect(EasyBattleState& s, VirtualScreenPoint at) {
    const int32_t slot = GetEasyBattleEffectLayer().start(kEffectHeld, at.x, at.y, kGroupScreen);
    if (slot >= 0) GetEasyBattleEffectLayer().setPaused(slot, 1);
    s.pausedEffect = slot;
    s.releasePaused = 1;
}

void SetWait(EasyBattleParticipant& p, int32_t frames) { p.wait = static_cast<int16_t>(frames); }

// A motion with its wait: the motion step and 30 more frames.
void StartMotionWithWait(EasyBattleState& s, int32_t participant, int32_t kind, int32_t amplitude, int32_t step) {
    StartPanelMotion(s, participant, kind, amplitude, step);
    SetWait(s.parts[participant], step + kParticipantPause);
}

// Sets both the slot's flag and the entry's step. RunParticipantStep has no case for the done
// step, so later frames leave a finished participant alone.
void MarkParticipantDone(EasyBattleState& s, int32_t participant) {
    s.parts[participant].done = 1;
    s.record->participants[participant].displayStep = kEasyPartDone;
}

// An entry without a unit is not waited for: with entry 0 empty only entry 1 counts, otherwise
// entry 0 must be in place, and entry 1 too if it has a unit.
bool ParticipantsInPlace(const EasyBattleState& s) {
    const BattleActionRecord& r = *s.record;
    if (r.participants[0].unit == nullptr) return s.parts[1].inPlace != 0;
    if (s.parts[0].inPlace == 0) return false;
    return r.participants[1].unit == nullptr || s.parts[1].inPlace != 0;
}

// The critical and defence-kind captions of the hit and number steps.
void DrawHitCaptions(EasyBattleState& s, const ActionParticipant& e) {
    const bool special = e.specialKind == 555 || e.specialKind == 666;
    // With kEasyPilotKind at 0, neither 555 nor 666 shows the critical caption.
    if (e.critical != 0 && (!special || (e.specialKind == 555 && kEasyPilotKind == 3))) DrawEasyBattleCaption(s, 1);
    if (e.defenceKind == 3) DrawEasyBattleCaption(s, 3);
    if (e.defenceKind == 4) DrawEasyBattleCaption(s, 2);
}

// Derives the gauge ends from the unit's present data less what earlier entries used up. With 5000
// HP, 1000 lost before and a value of 1500, HP slides from 4000 to 2500. Without robot data the
// gauges keep their former contents.
void SetUpGauges(EasyBattleParticipant& p, const ActionParticipant& e) {
    const RobotData* data = e.unit != nullptr && e.unit->robot != nullptr ? e.unit->robot->data : nullptr;
    if (data == nullptr) return;
    p.hp.start = static_cast<float>(data->hp - e.hpLostBefore);
    // The clamp stops damage at 0; a negative value raises HP, at most to the maximum.
    p.hp.target = std::clamp(p.hp.start - static_cast<float>(e.value), 0.0f, static_cast<float>(data->maxHp));
    p.hp.max = data->maxHp;
    p.en.start = static_cast<float>(data->en - e.enUsedBefore);
    p.en.target = p.en.start - static_cast<float>(e.enChange);
    p.en.max = data->maxEn;
    p.hp.shown = p.hp.start;
    p.en.shown = p.en.start;
    p.program = {static_cast<int32_t>(p.hp.start), p.hp.max, static_cast<int32_t>(p.en.start), p.en.max};
}

void RunParticipantStep(EasyBattleState& s, int32_t participant) {
    BattleActionRecord& r = *s.record;
    ActionParticipant& e = r.participants[participant];
    EasyBattleParticipant& p = s.parts[participant];
    switch (e.displayStep) {
    case kEasyPartWait:
        if (p.wait == 0) MarkParticipantDone(s, participant);
        break;
    case kEasyPartHit:
        DrawHitCaptions(s, e);
        // Both timers must run out. The indicator is only set for the indicated specials, so for
        // other kinds the wait alone decides.
        if (p.indicator == 0 && p.wait == 0) {
            SetWait(p, kParticipantPause);
            e.displayStep = kEasyPartNumber;
        }
        break;
    case kEasyPartNumber:
        DrawHitCaptions(s, e);
        // The number is drawn only while the wait runs; the call that finds it at 0 prepares the
        // gauges instead.
        if (p.wait != 0) {
            // As kEasyPilotKind is 0, 666 never shows a number here, and 555 shows one only with
            // gain kind 1.
            const bool noNumber = ((kEasyPilotKind & ~4) == 0 && e.specialKind == 666) ||
                                  (e.specialKind == 555 && e.gainKind != 1);
            if (!noNumber) DrawParticipantNumber(s, participant, EasyBattleShownNumber(e));
            break;
        }
        SetUpGauges(p, e);
        SetWait(p, kParticipantPause);
        p.duration = static_cast<float>(kGaugeFrames);
        // Starting at 1 makes the first sliding frame already move by 1/30 of the way, and the
        // thirtieth land on the target at normal speed.
        p.elapsed = 1.0f;
        p.gaugeStage = 0;
        // Set together with the wait and counted down at the same speed, so once the indicators
        // end the gauges' opening hold is over too.
        if (IsIndicatedSpecial(e.specialKind)) p.indicator = kParticipantPause;
        e.displayStep = kEasyPartGauges;
        break;
    case kEasyPartDefended:
        if (r.supportDefence != 0) DrawEasyBattleCaption(s, 7);
        if (p.wait == 0) {
            SetWait(p, kParticipantPause);
            // Defence kinds 3 to 5 go on to a number and gauges; other kinds end through the
            // missed step. Both use the wait just set.
            e.displayStep = e.defenceKind >= 3 && e.defenceKind <= 5 ? kEasyPartNumber : kEasyPartMissed;
        }
        break;
    case kEasyPartMissed:
        if (r.supportDefence != 0) DrawEasyBattleCaption(s, 0);
        if (p.wait != 0) {
            if (e.defenceKind == 2) DrawEasyBattleCaption(s, 4);
            if (e.specialKind != 555 && e.specialKind != 666) DrawEasyBattleCaption(s, 0);
        } else {
            MarkParticipantDone(s, participant);
        }
        break;
    case kEasyPartGauges:
        if (p.indicator != 0) {
            // These specials end once the indicators are through, without any gauge being shown.
            DrawParticipantIndicators(s, participant);
        } else if ((e.specialKind == 555 && e.gainKind != 1 && e.gainKind != 7) || e.specialKind == 666) {
            MarkParticipantDone(s, participant);
        } else if (StepParticipantGauges(s, participant) == 1) {
            MarkParticipantDone(s, participant);
        }
        break;
    case kEasyPartSupport: {
        if (e.resultKind == kResultSupportOwn) DrawEasyBattleCaption(s, 8);
        if (e.resultKind == kResultSupportOther) DrawEasyBattleCaption(s, 6);
        if (s.parts[0].wait != 0) break;
        const int side = EasyRecordSide(r);
        // The start left this lift out for the support hand-over, so it is applied only now, after
        // the wait. Y is set from the table rather than lowered in place, so nothing the motion
        // left in it remains.
        if (e.resultKind == kResultSupportOther && IsLiftedSpecial(e.specialKind)) {
            s.panels[side][0].y = EasyBattleAltPositions[static_cast<size_t>(side * 2)].y - 15.0f;
        }
        SetWait(p, kParticipantPause);
        e.displayStep = kEasyPartWait;
        break;
    }
    case kEasyPartSlide:
        if (r.supportDefence != 0) DrawEasyBattleCaption(s, 7);
        if (p.wait != 0) break;
        // With support defence the start does not launch this effect; it begins here, where the
        // panel stands after the slide.
        StartHeldEffect(s, s.panels[EasyRecordSide(r)][EasyEntrySlot(e)]);
        // The outcome is chosen only after the slide: a value of at least 1 shakes the panel and
        // shows the hit, while a hit or defence of 0 joins the negated results in the defended
        // step.
        if ((e.resultKind == kResultHitKind || e.resultKind == kResultDefended) && e.value >= 1) {
            StartPanelShake(s, participant);
            e.displayStep = kEasyPartHit;
        } else if (e.resultKind == kResultHitKind || e.resultKind == kResultDefended ||
                   e.resultKind == kResultNegated) {
            SetWait(p, kParticipantPause);
            e.displayStep = kEasyPartDefended;
        } else if (e.resultKind == kResultMiss) {
            StartMotionWithWait(s, participant, 4, 10, 16);
            e.displayStep = kEasyPartMissed;
        }
        break;
    default: break;
    }
}

}  // namespace

// Slot 1 gives 2 when its own unit is the support defender and otherwise 0; slot 0 gives 3 when
// its unit is the defender and otherwise 1. The defender is looked up in the summary for both
// sides, and an empty slot never matches. Any result but 0 makes the start slide the panel first.
int32_t GetSupportPlacement(const EasyBattleState& s, int32_t participant) {
    const BattleActionRecord& r = *s.record;
    if (r.supportDefence == 0) return 0;
    const BattleDisplaySummary& sum = s.summary;
    auto defends = [&](int slot) {
        for (int side = 0; side < 2; ++side) {
            if (s.members[side][slot] != nullptr && s.members[side][slot] == sum.units[side][1]) return true;
        }
        return false;
    };
    if (EasyEntrySlot(r.participants[participant]) == 1) return defends(1) ? 2 : 0;
    return defends(0) ? 3 : 1;
}

// A value of -300 shows as 300 for special 555 with gain kind 1 and as 0 otherwise. Zero gives -1,
// meaning no number, only in that 555 case.
int32_t EasyBattleShownNumber(const ActionParticipant& e) {
    const bool magnitude = e.specialKind == 555 && e.gainKind == 1;
    if (magnitude && e.value == 0) return -1;
    if (e.value < 0) return magnitude ? -e.value : 0;
    return e.value;
}

// The order matters: the home panel is restored first, so that an earlier lift or motion does not
// add up, and the member slots are replaced before GetSupportPlacement reads them. The effects
// take the panel position after the lift.
int32_t StartEasyBattleParticipant(EasyBattleState& s, int32_t participant) {
    BattleActionRecord& r = *s.record;
    ActionParticipant& e = r.participants[participant];
    EasyBattleParticipant& p = s.parts[participant];
    const int side = EasyRecordSide(r);
    const int slot = EasyEntrySlot(e);
    // A reference into the state, so the lift below moves the panel that is drawn, not a copy.
    VirtualScreenPoint& panel = s.panels[side][slot];
    panel = EasyBattleHomePanel(s, side, slot);
    // The hand-over shows the summary's first unit of the side alone, at the alternative position;
    // the other support kind shows the entry's own unit alone at home.
    if (e.resultKind == kResultSupportOther) {
        s.members[side][0] = s.summary.units[side][0];
        s.members[side][1] = nullptr;
        panel = EasyBattleAltPositions[static_cast<size_t>(side * 2)];
    } else if (e.resultKind == kResultSupportOwn) {
        s.members[side][0] = e.unit;
        s.members[side][1] = nullptr;
    }
    if (e.resultKind != kResultSupportOther && IsLiftedSpecial(e.specialKind)) panel.y -= 15.0f;
    const int32_t kind = e.resultKind;
    // In a support defence record the slide step starts this effect once the panel has moved.
    if (r.supportDefence == 0 && (kind == kResultHitKind || kind == 8 || kind == kResultDefended || kind == kResultNegated)) {
        StartHeldEffect(s, panel);
    }
    const int32_t placement = GetSupportPlacement(s, participant);
    const bool squadIsPlayer = r.squad != nullptr && (r.squad->State().side & 0x0C) == 0;
    // The indicator set here keeps the hit step from moving on to the number until it has counted
    // down.
    auto hit = [&] {
        if (!(e.specialKind == 555 && squadIsPlayer)) StartPanelShake(s, participant);
        if (IsIndicatedSpecial(e.specialKind)) p.indicator = kParticipantPause;
        e.displayStep = kEasyPartHit;
    };
    switch (kind) {
    case kResultActing:
        s.startEffect = StartAt(kEffectStart, panel, kGroupPlate);
        SetWait(p, kParticipantPause);
        e.displayStep = kEasyPartWait;
        break;
    case kResultNotWritten: s.startEffect = StartAt(kEffectStart, panel, kGroupPlate); break;
    case kResultSupportOwn:
        s.startEffect = StartAt(kEffectStart, panel, kGroupPlate);
        SetWait(p, kParticipantPause);
        e.displayStep = kEasyPartSupport;
        break;
    case kResultSupportOther:
        s.startEffect = StartAt(kEffectStart, panel, kGroupPlate);
        StartMotionWithWait(s, participant, 6, 15, 5);
        e.displayStep = kEasyPartSupport;
        break;
    case kResultMiss:
        if (placement == 0) {
            StartMotionWithWait(s, participant, 4, 10, 16);
            e.displayStep = kEasyPartMissed;
        } else {
            StartMotionWithWait(s, participant, 7, 10, 16);
            e.displayStep = kEasyPartSlide;
        }
        break;
    case kResultHitKind:
    case kResultDefended:
    case kResultNegated:
        if (kind == kResultDefended) StartBarrierEffect(s, e, panel);
        // A support defence placement slides first and leaves the choice of outcome to the slide
        // step; the wait is 5 + 30 = 35.
        if (placement != 0) {
            StartMotionWithWait(s, participant, 7, 4, 5);
            e.displayStep = kEasyPartSlide;
        } else if (kind == kResultHitKind || (kind == kResultDefended && e.value != 0)) {
            hit();
        } else if (kind == kResultDefended) {
            // No wait is set on this path, so the defended step moves on as soon as the slot's
            // present wait is 0.
            e.displayStep = kEasyPartDefended;
        } else {
            if (e.defenceKind == 3) s.defenceEffect = StartAt(kEffectBarrier, panel, kGroupScreen);
            if (e.defenceKind == 2) {
                s.skillEffect = StartAt(kEffectSkill, panel, kGroupPlate);
                // Holds the defended step for 60 + 30 = 90, longer than the other motions started
                // here.
                StartMotionWithWait(s, participant, 8, 0, 60);
            }
            e.displayStep = kEasyPartDefended;
        }
        break;
    default: break;
    }
    return 0;
}

// Timers count down before the step runs, so a wait of 1 is already 0 when the step tests it. They
// also run while a participant is not yet in place; only the step machine is held back.
int32_t StepEasyBattleParticipant(EasyBattleState& s, int32_t participant) {
    EasyBattleParticipant& p = s.parts[participant];
    const int32_t speed = DisplaySpeed();
    p.wait = static_cast<int16_t>(std::max(0, p.wait - speed));
    p.indicator = std::max(0, p.indicator - speed);
    AnimateParticipantPanel(s, participant);
    DrawParticipantCaptions(s, participant);
    if (ParticipantsInPlace(s)) RunParticipantStep(s, participant);
    return 0;
}

// Stage 0 holds the start values until the wait ends, stage 1 slides, and stage 2 holds the
// targets for 20 before returning 1. Both gauges are drawn on every call, including the last.
int32_t StepParticipantGauges(EasyBattleState& s, int32_t participant) {
    EasyBattleParticipant& p = s.parts[participant];
    int32_t result = 0;
    switch (p.gaugeStage) {
    case 0:
        p.hp.shown = p.hp.start;
        p.en.shown = p.en.start;
        if (p.wait == 0) p.gaugeStage = 1;
        break;
    case 1: {
        // HP from 4000 to 2500 at elapsed 15 of 30 gives a weight of 0.5 and shows 3250.
        const float w = p.elapsed / p.duration;
        p.hp.shown = p.hp.start + (p.hp.target - p.hp.start) * w;
        p.en.shown = p.en.start + (p.en.target - p.en.start) * w;
        // The exact comparison is sound because the minimum makes elapsed equal to duration at the
        // end: with turbo it runs 1, 5, 9 up to 29, then 30. Without the cap it would jump to 33
        // and the slide would never finish.
        if (p.elapsed != p.duration) {
            p.elapsed = std::min(p.duration, p.elapsed + static_cast<float>(DisplaySpeed()));
        } else {
            // Writes the exact targets, so no rounding from the interpolation remains.
            p.hp.shown = p.hp.target;
            p.en.shown = p.en.target;
            SetWait(p, kGaugeHold);
            p.gaugeStage = 2;
        }
        break;
    }
    default:
        p.hp.shown = p.hp.target;
        p.en.shown = p.en.target;
        if (p.wait == 0) result = 1;
        break;
    }
    DrawParticipantGauge(s, participant, 0);
    DrawParticipantGauge(s, participant, 1);
    return result;
}
