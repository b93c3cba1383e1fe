// The simplified battle display frame by frame over action records written by hand: the caption phase, the start of
// each participant by result kind, the gauges, the panel motions, leaving units, map-weapon records with their
// camera moves, Cancel, and the failed allocation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "battle/display/easy_battle_state.h"
#include "battle/prep/battle_prep_fixture.h"
#include "data/squads/tag_dun.h"
#include "draw2d/screen_fade.h"
#include "map/camera/queued_camera_requests.h"

// Icons compare by unit, facing, colour and position to a hundredth of a pixel.
static bool operator==(const EasyBattleIcon& a, const EasyBattleIcon& b) {
    return a.unit == b.unit && std::fabs(a.at.x - b.at.x) < 0.01f && std::fabs(a.at.y - b.at.y) < 0.01f &&
           a.facing == b.facing && a.colour == b.colour;
}
static void PrintTo(const EasyBattleIcon& icon, std::ostream* os) {
    *os << "{" << icon.unit << " at " << icon.at.x << "," << icon.at.y << " facing " << icon.facing << " colour "
        << std::hex << icon.colour << std::dec << "}";
}

namespace {

using rask::mt::TagDun;

// The display's effect slots as a test steers them: every start takes the next slot, which stays in use until the
// test ends it; the frame of each slot is the test's to set.
struct EffectLog {
    struct Started {
        int id;
        float x, y;
        int group;
    };
    std::vector<Started> started;
    std::vector<int> stopped;
    std::array<bool, 64> inUse{};
    std::array<int, 64> frame{};
    std::array<int, 64> paused{};
    std::array<int, 64> frameStep{};

    int SlotOf(int id) const {
        for (size_t i = 0; i < started.size(); ++i) {
            if (started[i].id == id) return static_cast<int>(i);
        }
        return -1;
    }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const Started& s : started) ids.push_back(s.id);
        return ids;
    }
};
EffectLog g_fx;

constexpr EasyBattleEffectLayer kLoggedEffects{
    [](int id, float x, float y, int group) {
        const int slot = static_cast<int>(g_fx.started.size());
        g_fx.started.push_back({id, x, y, group});
        g_fx.inUse[static_cast<size_t>(slot)] = true;
        return slot;
    },
    [](int slot) { return g_fx.inUse[static_cast<size_t>(slot)]; },
    [](int slot) { return g_fx.frame[static_cast<size_t>(slot)]; },
    [](int slot, int step) { g_fx.frameStep[static_cast<size_t>(slot)] = step; },
    [](int slot) {
        g_fx.stopped.push_back(slot);
        g_fx.inUse[static_cast<size_t>(slot)] = false;
    },
    [](int slot, int on) { g_fx.paused[static_cast<size_t>(slot)] = on; },
    [](int) {},
};

void* NoMemory(std::size_t) { return nullptr; }

// One participant entry as the battle calculation writes a target's.
ActionParticipant Entry(vela::mt::Coordinator* unit, int32_t resultKind, int16_t special, int32_t value = 0) {
    ActionParticipant e;
    e.unit = unit;
    e.resultKind = resultKind;
    e.specialKind = special;
    e.value = value;
    e.displayStep = 15;
    return e;
}

BattleActionRecord Record(TagDun* squad, int32_t kind, int32_t side, const ActionParticipant& entry) {
    BattleActionRecord r;
    r.squad = squad;
    r.kind = kind;
    r.screenSide = side;
    r.participants[0] = entry;
    r.participantCount = 1;
    return r;
}

class EasyBattleTest : public preptest::PrepWorld {
protected:
    void SetUp() override {
        PrepWorld::SetUp();
        g_fx = EffectLog{};
        SetEasyBattleEffectLayer(&kLoggedEffects);
        GetInputManager().held = 0;
        maptest::ReleaseCameraObjects();
        StopScreenFade();
        right_ = Fighter(0, 5, 5);
        left_ = Fighter(12, 6, 5);
    }
    void TearDown() override {
        ReleaseEasyBattle();
        SetEasyBattleEffectLayer(nullptr);
        SetEasyBattleAllocator(nullptr);
        GetInputManager().held = 0;
        maptest::ReleaseCameraObjects();
        StopScreenFade();
        PrepWorld::TearDown();
    }

    // A display over the records, the right-hand squad the player's (side 0), the left-hand one the enemy's (side 12).
    EasyBattleState& Show(const std::vector<BattleActionRecord>& records, int32_t defenderFirst = 0) {
        EXPECT_TRUE(CreateEasyBattleState());
        EasyBattleState& s = *GetEasyBattleState();
        std::span<BattleActionRecord, kBattleActionRecordCapacity> table = GetEasyBattleRecords();
        std::copy(records.begin(), records.end(), table.begin());
        s.summary.rightSquad = right_;
        s.summary.leftSquad = left_;
        s.summary.defenderFirst = defenderFirst;
        std::copy(&summaryUnits_[0][0], &summaryUnits_[0][0] + 10, &s.summary.units[0][0]);
        BeginEasyBattleRecords(s, static_cast<int32_t>(records.size()));
        return s;
    }

    // Frames until UpdateEasyBattle reports the end (at most `limit`); the number run.
    static int RunToEnd(int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            if (UpdateEasyBattle() == 1) return i;
        }
        return -1;
    }
    static void Run(int frames) {
        for (int i = 0; i < frames; ++i) ASSERT_EQ(UpdateEasyBattle(), 0) << "frame " << i + 1;
    }
    static void Hold(int action, bool on) {
        const uint64_t bit = uint64_t{1} << action;
        GetInputManager().enabled = 1;
        GetInputManager().held = on ? (GetInputManager().held | bit) : (GetInputManager().held & ~bit);
    }

    vela::mt::Coordinator* RightUnit() const { return right_->Unit(); }
    vela::mt::Coordinator* LeftUnit() const { return left_->Unit(); }

    // The icons the last frame drew.
    static std::vector<EasyBattleIcon> Icons(const EasyBattleState& s) {
        return std::vector<EasyBattleIcon>(s.icons.begin(), s.icons.begin() + s.iconCount);
    }

    TagDun* right_ = nullptr;
    TagDun* left_ = nullptr;
    // The summary's units by side (support attacker, support defender, three combination partners) a display starts
    // with, as the battle calculation deposits them.
    vela::mt::Coordinator* summaryUnits_[2][5] = {};
};


// The caption phase: one count a frame up to 21, then two, 52 frames in all after the first (camera) frame; Turbo
// adds 4 to the counter every frame from the first. The defender-first caption ends after its 21st frame.
TEST_F(EasyBattleTest, TheCaptionPhaseLastsFiftyTwoFramesAndTurboShortensIt) {
    struct Case {
        bool turbo;
        int captionFrames;
    };
    for (const Case c : {Case{false, 52}, Case{true, 14}}) {
        SCOPED_TRACE(c.turbo);
        EasyBattleState& s = Show({Record(right_, 8, 0, Entry(RightUnit(), 0, 100))}, 1);
        Hold(kActionTurbo, c.turbo);
        Run(1);  // the camera request and the fade
        EXPECT_EQ(s.platePhase, kPlatePlaying);
        Run(c.captionFrames - 1);
        EXPECT_EQ(s.step, 8);
        if (!c.turbo) {
            EXPECT_EQ(s.summary.defenderFirst, 0) << "cleared on the 22nd caption frame";
        }
        Run(1);
        EXPECT_EQ(s.step, kEasyStepStartParticipants);
        Run(1);
        EXPECT_EQ(s.step, kEasyStepParticipants);
        Hold(kActionTurbo, false);
        ReleaseEasyBattle();
    }
    Show({Record(right_, 8, 0, Entry(RightUnit(), 0, 100))}, 1);
    Run(22);
    EXPECT_EQ(GetEasyBattleState()->summary.defenderFirst, 1) << "still set after 21 caption frames";
    Run(1);
    EXPECT_EQ(GetEasyBattleState()->summary.defenderFirst, 0);
}

// The start of a participant by its result kind: the effects, the motion, the wait and the next display step.
TEST_F(EasyBattleTest, EachResultKindStartsItsEffectsMotionAndStep) {
    struct Case {
        const char* name;
        int32_t resultKind;
        int16_t special;
        int32_t value;
        int32_t defenceKind;
        uint8_t supportDefence;
        int32_t step;
        int32_t wait;
        int32_t indicator;
        int32_t motion;  // the motion kind started, 0 none
        std::vector<int> effects;
    };
    const std::vector<Case> cases = {
        {"acting", 0, 100, 0, 0, 0, 1, 30, 0, 0, {17}},
        {"own support attacker", 2, 100, 0, 0, 0, 10, 30, 0, 0, {17}},
        {"other support attacker", 3, 100, 0, 0, 0, 10, 35, 0, 6, {17}},
        {"hit", 6, 777, 300, 0, 0, 2, 0, 30, 2, {10}},
        {"hit, no damage", 6, 888, 0, 0, 0, 2, 0, 30, 2, {10}},
        {"miss", 7, 888, 0, 0, 0, 6, 46, 0, 4, {}},
        {"barrier, damage", 9, 777, 300, 3, 0, 2, 0, 30, 2, {10, 19}},
        {"barrier, nothing through", 9, 888, 0, 5, 0, 5, 0, 0, 0, {10, 18}},
        {"shield", 9, 777, 300, 4, 0, 2, 0, 30, 2, {10}},
        {"defensive skill", 10, 888, 0, 2, 0, 5, 90, 0, 8, {10, 20}},
        {"negated by barrier", 10, 888, 0, 3, 0, 5, 0, 0, 0, {10, 18}},
        {"miss of a support defender", 7, 888, 0, 0, 1, 12, 46, 0, 7, {}},
        {"hit of a support defender", 6, 777, 300, 0, 1, 12, 35, 0, 7, {}},
        {"nothing", 13, 999, 0, 0, 0, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_fx = EffectLog{};
        ActionParticipant e = Entry(LeftUnit(), c.resultKind, c.special, c.value);
        e.defenceKind = c.defenceKind;
        BattleActionRecord r = Record(left_, 9, 1, e);
        r.supportDefence = c.supportDefence;
        EasyBattleState& s = Show({r});
        s.summary.units[1][0] = RightUnit();  // a support attacker for result kind 3
        s.record = &GetEasyBattleRecords()[0];
        StartEasyBattleParticipant(s, 0);
        const ActionParticipant& started = s.record->participants[0];
        EXPECT_EQ(started.displayStep, c.step);
        EXPECT_EQ(s.parts[0].wait, c.wait);
        EXPECT_EQ(s.parts[0].indicator, c.indicator);
        EXPECT_EQ(started.panelActive, c.motion != 0 ? 1 : 0);
        if (c.motion != 0) {
            EXPECT_EQ(started.panelMotion >> 4, c.motion);
        }
        EXPECT_EQ(g_fx.Ids(), c.effects);
        ReleaseEasyBattle();
    }
}

TEST_F(EasyBattleTest, ASupportAttackerTakesTheFirstMemberSlotAndItsPanel) {
    BattleActionRecord r = Record(right_, 8, 0, Entry(LeftUnit(), 3, 100));
    r.supportAttacker = 1;
    EasyBattleState& s = Show({r});
    s.summary.units[0][0] = LeftUnit();
    s.record = &GetEasyBattleRecords()[0];
    StartEasyBattleParticipant(s, 0);
    EXPECT_EQ(s.members[0][0], LeftUnit());
    EXPECT_FLOAT_EQ(s.panels[0][0].x, 1369.6f);
    EXPECT_FLOAT_EQ(s.panels[0][0].y, 594.0f);
    // An acting special-kind 100 participant is lifted by 15.
    ReleaseEasyBattle();
    EasyBattleState& t = Show({Record(left_, 8, 1, Entry(LeftUnit(), 0, 100))});
    t.record = &GetEasyBattleRecords()[0];
    StartEasyBattleParticipant(t, 0);
    EXPECT_FLOAT_EQ(t.panels[1][0].x, 614.4f);
    EXPECT_FLOAT_EQ(t.panels[1][0].y, 579.0f);
}

// A hit shakes the panel 12 turns of 4096 at 1536 a frame (about 2.7 frames a turn, 32 frames) and ends at home.
TEST_F(EasyBattleTest, AHitShakesTwelveTurnsAndEndsAtHome) {
    EasyBattleState& s = Show({Record(left_, 9, 1, Entry(LeftUnit(), 6, 777, 100))});
    s.record = &GetEasyBattleRecords()[0];
    StartPanelShake(s, 0);
    EXPECT_EQ(s.motionStep, 96);
    const ActionParticipant& e = s.record->participants[0];
    EXPECT_EQ(e.panelMotion, 0x2C);
    int frames = 0;
    float widest = 0.0f;
    while (e.panelActive != 0 && frames < 100) {
        AnimateParticipantPanel(s, 0);
        ++frames;
        widest = std::max(widest, std::fabs(s.panels[1][0].x - 614.4f));
        if (frames == 3) {
            EXPECT_EQ(e.panelMotion & 0xF, 11) << "one turn done after three frames";
        }
    }
    EXPECT_EQ(frames, 32);
    EXPECT_FLOAT_EQ(s.panels[1][0].x, 614.4f);
    EXPECT_GT(widest, 10.0f);
    EXPECT_LE(widest, 12.0f + 1e-4f);
    EXPECT_EQ(s.parts[0].inPlace, 0);
    AnimateParticipantPanel(s, 0);
    EXPECT_EQ(s.parts[0].inPlace, 1) << "idle: in place";
}

// Gauges wait 30 frames, slide for 30 and hold for 20; Turbo ticks the timers and the slide by 4.
TEST_F(EasyBattleTest, GaugesWaitSlideAndHoldAndTurboSpeedsThem) {
    struct Case {
        bool turbo;
        int slideFrom;  // the first frame that shows a moved value
        int atTarget;   // the frame that shows the target
        int done;       // the frame the participant is done
        float firstMoved;
    };
    for (const Case c : {Case{false, 31, 60, 80, 990.0f}, Case{true, 9, 17, 22, 990.0f}}) {
        SCOPED_TRACE(c.turbo);
        EasyBattleState& s = Show({Record(left_, 9, 1, Entry(LeftUnit(), 6, 888, 300))});
        s.record = &GetEasyBattleRecords()[0];
        ActionParticipant& e = s.record->participants[0];
        EasyBattleParticipant& p = s.parts[0];
        p.inPlace = 1;
        e.displayStep = kEasyPartGauges;
        p.hp = {1000.0f, 1000.0f, 700.0f, 1000};
        p.en = {100.0f, 100.0f, 100.0f, 100};
        p.wait = 30;
        p.duration = 30.0f;
        p.elapsed = 1.0f;
        p.gaugeStage = 0;
        Hold(kActionTurbo, c.turbo);
        int frame = 0;
        while (p.done == 0 && frame < 200) {
            StepEasyBattleParticipant(s, 0);
            ++frame;
            if (frame < c.slideFrom) {
                ASSERT_FLOAT_EQ(p.hp.shown, 1000.0f) << frame;
            }
            if (frame == c.slideFrom) {
                EXPECT_FLOAT_EQ(p.hp.shown, c.firstMoved);
                EXPECT_EQ(p.program[0], 990);
            }
            if (frame == c.atTarget - 1) {
                EXPECT_GT(p.hp.shown, 700.0f);
            }
            if (frame >= c.atTarget) {
                ASSERT_FLOAT_EQ(p.hp.shown, 700.0f) << frame;
            }
        }
        EXPECT_EQ(frame, c.done);
        EXPECT_EQ(p.program, (std::array<int32_t, 4>{700, 1000, 100, 100}));
        EXPECT_EQ(e.displayStep, kEasyPartDone);
        Hold(kActionTurbo, false);
        ReleaseEasyBattle();
    }
}

// The gauge targets stay within 0 and the maximum HP, and start from what earlier actions took.
TEST_F(EasyBattleTest, GaugesStartFromEarlierLossesAndStayWithinTheirBounds) {
    RobotData& robot = *LeftUnit()->robot->data;
    robot.maxHp = 1000;
    robot.hp = 800;
    robot.maxEn = 150;
    robot.en = 120;
    struct Case {
        int32_t value;
        int32_t lostBefore;
        float start;
        float target;
    };
    for (const Case c : {Case{300, 100, 700.0f, 400.0f}, Case{5000, 0, 800.0f, 0.0f}, Case{-600, 0, 800.0f, 1000.0f}}) {
        SCOPED_TRACE(c.value);
        ActionParticipant e = Entry(LeftUnit(), 6, 777, c.value);
        e.hpLostBefore = c.lostBefore;
        e.enUsedBefore = 20;
        e.enChange = 10;
        EasyBattleState& s = Show({Record(left_, 9, 1, e)});
        s.record = &GetEasyBattleRecords()[0];
        s.record->participants[0].displayStep = kEasyPartNumber;
        s.parts[0].inPlace = 1;
        s.parts[0].wait = 1;
        StepEasyBattleParticipant(s, 0);
        EXPECT_EQ(s.record->participants[0].displayStep, kEasyPartGauges);
        EXPECT_FLOAT_EQ(s.parts[0].hp.start, c.start);
        EXPECT_FLOAT_EQ(s.parts[0].hp.target, c.target);
        EXPECT_FLOAT_EQ(s.parts[0].en.start, 100.0f);
        EXPECT_FLOAT_EQ(s.parts[0].en.target, 90.0f);
        EXPECT_EQ(s.parts[0].indicator, 30);
        ReleaseEasyBattle();
    }
}

TEST_F(EasyBattleTest, TheValueNumberShowsZeroForNothingAndTheMagnitudeOfAHeal) {
    struct Case {
        int16_t special;
        int32_t gain;
        int32_t value;
        int32_t shown;  // -1 none
    };
    for (const Case c : {Case{777, 0, 1200, 1200}, Case{888, 0, 0, 0}, Case{777, 0, -40, 0}, Case{555, 1, -40, 40},
                         Case{555, 1, 0, -1}}) {
        ActionParticipant e = Entry(nullptr, 6, c.special, c.value);
        e.gainKind = c.gain;
        EXPECT_EQ(EasyBattleShownNumber(e), c.shown) << c.special << " " << c.value;
    }
}

// A whole target record without Turbo: the camera frame, the start (a target record has no caption phase), then the
// participant.
TEST_F(EasyBattleTest, ATargetRecordPlaysToItsEndAndRestoresTheScreen) {
    RobotData& robot = *LeftUnit()->robot->data;
    robot.maxHp = robot.hp = 1000;
    robot.maxEn = robot.en = 100;
    EasyBattleState& s = Show({Record(left_, 9, 1, Entry(LeftUnit(), 6, 777, 300))});
    // 1 camera frame + 1 start; the shake (32 frames, in place on the 33rd); 30 frames of the number; 30 of the
    // indicator (the gauge's wait runs with it); 30 of the slide; 20 held.
    EXPECT_EQ(RunToEnd(), 1 + 1 + 33 + 30 + 30 + 30 + 20);
    EXPECT_EQ(s.parts[0].program, (std::array<int32_t, 4>{700, 1000, 100, 100}));
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeRunning) << "the closing fade";
    // The display changed no game data.
    EXPECT_EQ(robot.hp, 1000);
    EndEasyBattle();
    EXPECT_EQ(GetEasyBattleState(), nullptr);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff);
    EXPECT_EQ(GetEasyBattleRecords()[0].participants[0].cannotActReason, -1) << "the records were cleared";
}

// Holding Cancel on any frame ends the display at once, every effect it holds stopped.
TEST_F(EasyBattleTest, HoldingCancelSkipsTheRest) {
    Show({Record(right_, 8, 0, Entry(RightUnit(), 0, 100)), Record(left_, 9, 1, Entry(LeftUnit(), 6, 777, 300))});
    Run(1 + 52 + 1);
    ASSERT_EQ(g_fx.Ids(), std::vector<int>{17});
    Hold(kActionCancel, true);
    EXPECT_EQ(UpdateEasyBattle(), 1);
    EXPECT_EQ(g_fx.stopped, std::vector<int>{0});
    EXPECT_EQ(GetEasyBattleState()->recordIndex, 0) << "the second record never played";
    // A display without records ends on its first frame.
    ReleaseEasyBattle();
    Hold(kActionCancel, false);
    Show({});
    EXPECT_EQ(UpdateEasyBattle(), 1);
}

// Two records: the actor's and the target's; the second starts its participants after its own caption phase.
TEST_F(EasyBattleTest, RecordsPlayInTurnAndTheRecordsPanelsGoHome) {
    EasyBattleState& s = Show({Record(right_, 8, 0, Entry(RightUnit(), 0, 100)), Record(left_, 9, 1, Entry(LeftUnit(), 7, 888))});
    Run(1 + 52 + 1);
    EXPECT_FLOAT_EQ(s.panels[0][0].y, 579.0f) << "the acting special-kind 100 panel is lifted";
    Run(30);  // the acting participant's wait
    EXPECT_EQ(s.recordIndex, 1);
    EXPECT_FLOAT_EQ(s.panels[0][0].y, 594.0f) << "home again";
    EXPECT_EQ(s.step, 9) << "the next record's kind";
    EXPECT_EQ(s.platePhase, kPlatePlaying) << "no camera move between the records of a normal battle";
    // A target record has no caption phase: its start, then the miss's wait of 46 frames (16 of them swaying).
    EXPECT_EQ(RunToEnd(), 1 + 46);
}

// Effect 20 hides the record side's first member icon between its frames 10 and 55.
TEST_F(EasyBattleTest, TheDefensiveSkillEffectHidesTheIconBetweenItsFramesTenAndFiftyFive) {
    ActionParticipant e = Entry(LeftUnit(), 10, 888);
    e.defenceKind = 2;
    EasyBattleState& s = Show({Record(left_, 9, 1, e)});
    Run(2);
    const int slot = g_fx.SlotOf(20);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(g_fx.started[static_cast<size_t>(slot)].group, 3);
    struct Step {
        int frame;
        uint32_t colour;
    };
    for (const Step st : {Step{9, kEasyIconWhite}, Step{10, kEasyIconHidden}, Step{54, kEasyIconHidden},
                          Step{55, kEasyIconWhite}}) {
        g_fx.frame[static_cast<size_t>(slot)] = st.frame;
        Run(1);
        EXPECT_EQ(s.memberColours[1][0], st.colour) << st.frame;
    }
    EXPECT_EQ(kEasyIconHidden, 0x00010101u);
}

// A destroyed target (special kind 777, outcome set): effect 21 where its icon stood, the icon hidden, the display
// waits for the effect and then 30 frames. Outcome bit 4 (withdrawn) starts no effect.
TEST_F(EasyBattleTest, ALeavingUnitGetsItsEffectAndThePauseBeforeTheNextRecord) {
    struct Case {
        int16_t outcomeFlags;
        bool effect;
        int framesAfterDone;
    };
    for (const Case c : {Case{0x1, true, 30}, Case{0x10, false, 1}}) {
        SCOPED_TRACE(c.outcomeFlags);
        g_fx = EffectLog{};
        ActionParticipant e = Entry(LeftUnit(), 7, 777);
        e.outcomeSet = 1;
        e.outcomeFlags = c.outcomeFlags;
        EasyBattleState& s = Show({Record(left_, 9, 1, e)});
        Run(1 + 1 + 46);  // camera, start, the miss's wait
        ASSERT_EQ(s.parts[0].done, 1);
        EXPECT_EQ(s.step, kEasyStepLeaving);
        const int slot = g_fx.SlotOf(21);
        EXPECT_EQ(slot >= 0, c.effect);
        if (c.effect) {
            EXPECT_FLOAT_EQ(g_fx.started[static_cast<size_t>(slot)].x, 614.4f);
            EXPECT_FLOAT_EQ(g_fx.started[static_cast<size_t>(slot)].y, 594.0f);
            EXPECT_EQ(s.hidden[1][0], 1);
            EXPECT_EQ(s.memberColours[1][0], kEasyIconHidden);
            Run(40);
            EXPECT_EQ(s.step, kEasyStepLeaving) << "waits while the effect runs";
            g_fx.inUse[static_cast<size_t>(slot)] = false;
        }
        EXPECT_EQ(RunToEnd(), c.framesAfterDone);
        ReleaseEasyBattle();
    }
}

// A map-weapon attack that hit three squads plays three records and moves the camera to each squad first.
TEST_F(EasyBattleTest, AMapWeaponPlaysOneRecordPerSquadWithACameraMoveEach) {
    MapCameraCtrl& camera = maptest::MakeMapCamera();
    camera.cursorCountdown = 0;
    TagDun* third = Fighter(12, 9, 7);
    std::vector<BattleActionRecord> records;
    for (TagDun* squad : {right_, left_, third}) {
        BattleActionRecord r = Record(squad, 9, squad->State().side >= 4 ? 1 : 0, Entry(squad->Unit(), 7, 888));
        r.mapWeapon = 1;
        records.push_back(r);
    }
    EasyBattleState& s = Show(records);
    EXPECT_FLOAT_EQ(s.panels[1][1].y, 810.0f) << "the left slot 1 before the first start";
    std::vector<std::array<int, 3>> moves;  // record index, cell x, cell y
    int frames = 0;
    for (; frames < 2000; ++frames) {
        const int index = s.recordIndex;
        const int32_t result = UpdateEasyBattle();
        for (const MapCameraRequest& request : maptest::QueuedCameraRequests(camera)) {
            if (request.kind == 11) moves.push_back({index, request.args.X(), request.args.Y()});
        }
        camera.readIndex = camera.writeIndex;  // served at once
        if (result == 1) break;
    }
    EXPECT_EQ(moves, (std::vector<std::array<int, 3>>{{0, 5, 5}, {1, 6, 5}, {2, 9, 7}}));
    EXPECT_EQ(s.sideCodes[1], 12) << "the last record's squad becomes the left-hand side code";
}

TEST_F(EasyBattleTest, AFailedAllocationEndsTheDisplayAtOnce) {
    SetEasyBattleAllocator(NoMemory);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CreateEasyBattleState());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("simplified battle display"), std::string::npos);
    EXPECT_EQ(GetEasyBattleState(), nullptr);
    EXPECT_EQ(UpdateEasyBattle(), 1);
    EndEasyBattle();
}

TEST_F(EasyBattleTest, TheBackgroundIsNamedByTheLeftAndRightSideCodes) {
    struct Case {
        uint8_t left, right;
        const char* name;
    };
    for (const Case c : {Case{12, 0, "KZFK_EasyBattle_Back_Col_RB"}, Case{0, 0, "KZFK_EasyBattle_Back_Col_BB"},
                         Case{4, 8, "KZFK_EasyBattle_Back_Col_YG"}, Case{8, 12, "KZFK_EasyBattle_Back_Col_GR"},
                         Case{1, 0, nullptr}, Case{16, 0, nullptr}}) {
        const char* name = EasyBattleBackgroundName(c.left, c.right);
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr);
        } else {
            EXPECT_STREQ(name, c.name);
        }
    }
    // A player squad on the right, an enemy (side 12) on the left.
    EasyBattleState& s = Show({Record(right_, 8, 0, Entry(RightUnit(), 0, 100))});
    EXPECT_STREQ(EasyBattleBackgroundName(s.sideCodes[1], s.sideCodes[0]), "KZFK_EasyBattle_Back_Col_RB");
}

// The value number and gauge anchors of an ordinary record's member slots on both sides and of a map-weapon record:
// the number 240 left of a right-hand panel or 30 right of a left-hand one, 10 above; the gauges 80 right of a
// right-hand panel or 300 left of a left-hand one; map-weapon panels (960, 600) and (512, 610), number x + 60 and
// y - 10, gauges x - 330 and y + 40.
TEST_F(EasyBattleTest, TheNumberAndGaugeAnchorsFollowTheSideAndTheMemberSlot) {
    struct Case {
        int32_t screenSide;
        int16_t member;
        uint8_t mapWeapon;
        float numberX, numberY, gaugeX, gaugeY;
    };
    const Case cases[] = {
        {0, 0, 0, 1065.6f, 584.0f, 1385.6f, 594.0f},   // right, slot 0 at (1305.6, 594)
        {0, 1, 0, 1046.4f, 454.4f, 1366.4f, 464.4f},   // right, slot 1 at (1286.4, 464.4)
        {1, 0, 0, 644.4f, 584.0f, 314.4f, 594.0f},     // left, slot 0 at (614.4, 594)
        {1, 1, 0, 663.6f, 454.4f, 333.6f, 464.4f},     // left, slot 1 at (633.6, 464.4)
        {1, 0, 1, 1020.0f, 590.0f, 630.0f, 640.0f},    // map weapon, slot 0
        {1, 1, 1, 572.0f, 600.0f, 182.0f, 650.0f},     // map weapon, slot 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.screenSide << " member " << c.member << " map weapon "
                                        << int{c.mapWeapon});
        ActionParticipant e = Entry(c.screenSide == 0 ? RightUnit() : LeftUnit(), 6, 777, 100);
        e.member = c.member;
        BattleActionRecord r = Record(c.screenSide == 0 ? right_ : left_, 9, c.screenSide, e);
        r.mapWeapon = c.mapWeapon;
        EasyBattleState& s = Show({r});
        const VirtualScreenPoint number = EasyBattleNumberAnchor(s, 0);
        const VirtualScreenPoint gauge = EasyBattleGaugeAnchor(s, 0);
        EXPECT_NEAR(number.x, c.numberX, 0.01f);
        EXPECT_NEAR(number.y, c.numberY, 0.01f);
        EXPECT_NEAR(gauge.x, c.gaugeX, 0.01f);
        EXPECT_NEAR(gauge.y, c.gaugeY, 0.01f);
        ReleaseEasyBattle();
    }
}

// The caption a participant shows while it moves in: row 8 for an own-squad support attacker, row 6 for another
// squad's, row 7 for a record with a support defence, row 9 for a combination weapon's attacker (special kind 100).
TEST_F(EasyBattleTest, TheCaptionRowFollowsTheResultKindAndTheRecordFlags) {
    struct Case {
        const char* name;
        int32_t resultKind;
        int16_t special;
        uint8_t supportDefence;
        uint8_t comboWeapon;
        int32_t row;
    };
    const Case cases[] = {
        {"own support attacker", 2, 555, 0, 0, 8},
        {"other support attacker", 3, 555, 0, 0, 6},
        {"hit of a support defender", 6, 777, 1, 0, 7},
        {"combination weapon", 0, 100, 0, 1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionParticipant e = Entry(LeftUnit(), c.resultKind, c.special, 300);
        BattleActionRecord r = Record(left_, 9, 1, e);
        r.supportDefence = c.supportDefence;
        r.comboWeapon = c.comboWeapon;
        EasyBattleState& s = Show({r});
        s.summary.units[1][0] = RightUnit();  // a support attacker for result kind 3
        s.record = &GetEasyBattleRecords()[0];
        StartEasyBattleParticipant(s, 0);
        s.sprite.row = -1;
        StepEasyBattleParticipant(s, 0);
        EXPECT_EQ(s.sprite.row, c.row);
        ReleaseEasyBattle();
    }
}

// The icons of a record's first frame. On the record's side a participant of special kind 100, 3, 5, 7, 555, 666,
// 777 or 888 shows in its member colour and any other kind in grey; the other side is grey. The side's support
// defender stands at its panel (left (192, 594)) unless it is a member; with a combination weapon the record side's
// partners stand at their three panels (left (537.6, 486 / 550 / 614)) in white instead, except the first member.
// Facing 0 on the right, 1 on the left.
TEST_F(EasyBattleTest, TheIconsOfARecordFollowTheGreyRuleTheSupportDefenderAndTheCombinationPartners) {
    vela::mt::Coordinator* defender = Fighter(12, 7, 5)->Unit();
    vela::mt::Coordinator* partner1 = Fighter(12, 8, 5)->Unit();
    vela::mt::Coordinator* partner3 = Fighter(12, 9, 5)->Unit();
    vela::mt::Coordinator* const rightUnit = RightUnit();
    vela::mt::Coordinator* const leftUnit = LeftUnit();
    const EasyBattleIcon rightWhite{rightUnit, {1305.6f, 594.0f}, 0, kEasyIconWhite};
    const EasyBattleIcon rightGrey{rightUnit, {1305.6f, 594.0f}, 0, kEasyIconGrey};
    const EasyBattleIcon leftWhite{leftUnit, {614.4f, 594.0f}, 1, kEasyIconWhite};
    const EasyBattleIcon leftGrey{leftUnit, {614.4f, 594.0f}, 1, kEasyIconGrey};
    struct Case {
        const char* name;
        int32_t screenSide;
        int16_t special;
        uint8_t comboWeapon;
        vela::mt::Coordinator* leftUnits[5];
        std::vector<EasyBattleIcon> icons;
    };
    const std::vector<Case> cases = {
        {"a highlighted kind on the left", 1, 777, 0, {}, {rightGrey, leftWhite}},
        {"a kind not highlighted", 1, 999, 0, {}, {rightGrey, leftGrey}},
        {"a highlighted kind on the right", 0, 100, 0, {}, {rightWhite, leftGrey}},
        {"the support defender", 1, 555, 0, {nullptr, defender}, {rightGrey, leftWhite, {defender, {192.0f, 594.0f}, 1, kEasyIconWhite}}},
        {"a support defender who is a member", 1, 3, 0, {nullptr, leftUnit}, {rightGrey, leftWhite}},
        {"combination partners but the first member",
         1,
         100,
         1,
         {nullptr, defender, partner1, leftUnit, partner3},
         {rightGrey, leftWhite, {partner1, {537.6f, 486.0f}, 1, kEasyIconWhite}, {partner3, {537.6f, 614.0f}, 1, kEasyIconWhite}}},
        {"the other side's combination partners", 0, 7, 1, {nullptr, defender, partner1}, {rightWhite, leftGrey}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::copy(std::begin(c.leftUnits), std::end(c.leftUnits), summaryUnits_[1]);
        ActionParticipant e = Entry(c.screenSide == 0 ? rightUnit : leftUnit, 7, c.special);
        BattleActionRecord r = Record(c.screenSide == 0 ? right_ : left_, 9, c.screenSide, e);
        r.comboWeapon = c.comboWeapon;
        EasyBattleState& s = Show({r});
        Run(2);  // the camera frame, then the first drawn frame
        EXPECT_EQ(Icons(s), c.icons);
        ReleaseEasyBattle();
    }
}

// A support attacker's record shows its first member in the side's support attacker colour: when that unit leaves
// (special kind 888, so no leaving effect hides its slot), its icon is hidden through that colour, the member colour
// staying white.
TEST_F(EasyBattleTest, ALeavingSupportAttackersIconIsHiddenThroughTheSupportAttackerColour) {
    ActionParticipant e = Entry(LeftUnit(), 7, 888);
    e.outcomeSet = 1;
    e.outcomeFlags = 0x1;
    BattleActionRecord r = Record(left_, 9, 1, e);
    r.supportAttacker = 1;
    EasyBattleState& s = Show({r});
    Run(1 + 1 + 46);  // camera, start, the miss's wait
    ASSERT_EQ(s.step, kEasyStepLeaving);
    EXPECT_EQ(s.memberColours[1][0], kEasyIconWhite);
    Run(1);
    EXPECT_EQ(Icons(s), (std::vector<EasyBattleIcon>{{RightUnit(), {1305.6f, 594.0f}, 0, kEasyIconGrey},
                                                     {LeftUnit(), {614.4f, 594.0f}, 1, kEasyIconHidden}}));
}

// Motion kind 6, the hand-over of another squad's support attacker (step 5: 80 of the phase a frame): the support
// attacker's unit shows at the support attacker panel (left (550.4, 594)) while the motion runs 26 frames and the 30
// frames after; then the first member slot takes the record's participant and the panel stays.
TEST_F(EasyBattleTest, ASupportAttackerHandsTheFirstMemberSlotOverAfterHalfATurnAndThirtyFrames) {
    vela::mt::Coordinator* attacker = Fighter(12, 7, 5)->Unit();
    summaryUnits_[1][0] = attacker;
    EasyBattleState& s = Show({Record(left_, 9, 1, Entry(LeftUnit(), 3, 888))});
    const ActionParticipant& e = GetEasyBattleRecords()[0].participants[0];
    Run(2);  // the camera frame, the start
    ASSERT_EQ(e.panelMotion >> 4, 6);
    Run(25);
    EXPECT_EQ(e.panelActive, 1) << "2000 of the phase after 25 frames";
    Run(1);
    EXPECT_EQ(e.panelActive, 0) << "half a turn at the 26th";
    EXPECT_EQ(s.parts[0].wait, 30);
    Run(29);
    EXPECT_EQ(s.members[1][0], attacker);
    Run(1);  // the wait at 0
    EXPECT_EQ(s.members[1][0], LeftUnit());
    EXPECT_EQ(s.members[1][1], nullptr);
    Run(1);
    EXPECT_EQ(Icons(s), (std::vector<EasyBattleIcon>{{RightUnit(), {1305.6f, 594.0f}, 0, kEasyIconGrey},
                                                     {LeftUnit(), {550.4f, 594.0f}, 1, kEasyIconWhite}}));
}

// Motion kind 7, the support-defence slide of a miss (step 16: 256 of the phase a frame) of placement class 1 (the
// support defender is no member): the left slot-0 panel slides out by 16 a frame for the first quarter (4 frames),
// stands 128 out from the second; on its first frame the support-defence panel comes to slot 0's home. The slide
// ends at half a turn (8 frames) and the participant is in place 30 frames later.
TEST_F(EasyBattleTest, ASupportDefenceSlideMovesThePanelsOutThenBringsTheDefenderHome) {
    vela::mt::Coordinator* defender = Fighter(12, 7, 5)->Unit();
    summaryUnits_[1][1] = defender;
    BattleActionRecord r = Record(left_, 9, 1, Entry(LeftUnit(), 7, 888));
    r.supportDefence = 1;
    EasyBattleState& s = Show({r});
    const ActionParticipant& e = GetEasyBattleRecords()[0].participants[0];
    Run(2);
    ASSERT_EQ(GetSupportPlacement(s, 0), 1);
    ASSERT_EQ(e.panelMotion >> 4, 7);
    const float slide[] = {598.4f, 582.4f, 566.4f, 550.4f, 486.4f, 486.4f, 486.4f};
    for (size_t k = 0; k < std::size(slide); ++k) {
        Run(1);
        EXPECT_NEAR(s.panels[1][0].x, slide[k], 0.01f) << "frame " << k + 1;
        EXPECT_NEAR(s.supportDefencePanels[1].x, k < 4 ? 192.0f : 614.4f, 0.01f) << "frame " << k + 1;
    }
    EXPECT_EQ(s.slideQuarter, 1);
    Run(1);
    EXPECT_EQ(e.panelActive, 0);
    EXPECT_EQ(s.slideQuarter, 0);
    Run(1);
    EXPECT_EQ(Icons(s), (std::vector<EasyBattleIcon>{{RightUnit(), {1305.6f, 594.0f}, 0, kEasyIconGrey},
                                                     {LeftUnit(), {486.4f, 594.0f}, 1, kEasyIconWhite},
                                                     {defender, {614.4f, 594.0f}, 1, kEasyIconWhite}}));
    Run(28);
    EXPECT_EQ(s.parts[0].inPlace, 0) << "the wait of 30 after the slide";
    Run(1);
    EXPECT_EQ(s.parts[0].inPlace, 1);
}

// Motion kind 8, the jitter of a defensive skill (amplitude 0, step 60): x moves by + the amplitude on odd steps and
// - on even ones, the amplitude growing 0 to 11 and to 12 on the 12th frame, then shrinking to 0 on the 24th, where
// the panel stands home and the motion ends.
TEST_F(EasyBattleTest, ADefensiveSkillJittersTheParticipantsPanelUpToTwelveAndBackInTwentyFourFrames) {
    ActionParticipant entry = Entry(LeftUnit(), 10, 888);
    entry.defenceKind = 2;
    EasyBattleState& s = Show({Record(left_, 9, 1, entry)});
    const ActionParticipant& e = GetEasyBattleRecords()[0].participants[0];
    Run(2);
    ASSERT_EQ(e.panelMotion >> 4, 8);
    const std::vector<std::pair<int, float>> at = {{1, 614.4f},  {2, 613.4f},  {3, 616.4f},  {12, 603.4f},
                                                   {13, 626.4f}, {14, 603.4f}, {23, 616.4f}, {24, 614.4f}};
    int frame = 0;
    for (const auto& [when, x] : at) {
        Run(when - frame);
        frame = when;
        EXPECT_NEAR(s.panels[1][0].x, x, 0.01f) << "frame " << when;
        EXPECT_EQ(e.panelActive, when < 24 ? 1 : 0) << "frame " << when;
    }
}

// The indicator of the gauge step, while its timer runs: gain kind 4 and the ailment kinds 1 to 8 have rows of sheet
// 7 (the gains 1, 2, 3, 5, 6 and 8 name indicators without a row, and draw nothing), drawn at the record side's
// position: left (179.2, 518.4), right (1292.8, 518.4).
TEST_F(EasyBattleTest, TheGaugeStepsIndicatorFollowsTheGainThenTheAilmentKind) {
    struct Case {
        int32_t screenSide;
        int32_t gain;
        int32_t ailment;
        int32_t row;  // -1 nothing drawn
    };
    const Case cases[] = {
        {1, 4, 0, 2}, {1, 1, 0, -1}, {1, 2, 0, -1}, {1, 3, 0, -1}, {1, 5, 0, -1}, {1, 6, 0, -1}, {1, 7, 0, -1},
        {1, 8, 0, -1}, {1, 0, 1, 0}, {1, 0, 2, 1}, {1, 0, 3, 2}, {1, 0, 4, 3}, {1, 0, 5, 4}, {1, 0, 6, 5},
        {1, 0, 7, 6}, {0, 0, 8, 7}, {1, 0, 9, -1}, {1, 1, 6, 5},  // a gain without a row, then the ailment's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gain " << c.gain << " ailment " << c.ailment);
        ActionParticipant e = Entry(c.screenSide == 0 ? RightUnit() : LeftUnit(), 6, 777, 100);
        e.gainKind = c.gain;
        e.ailmentKind = c.ailment;
        EasyBattleState& s = Show({Record(c.screenSide == 0 ? right_ : left_, 9, c.screenSide, e)});
        s.record = &GetEasyBattleRecords()[0];
        s.record->participants[0].displayStep = kEasyPartGauges;
        s.parts[0].inPlace = 1;
        s.parts[0].indicator = 30;
        StepEasyBattleParticipant(s, 0);
        EXPECT_EQ(s.indicatorDraw.row, c.row);
        if (c.row >= 0) {
            EXPECT_FLOAT_EQ(s.indicatorDraw.at.x, c.screenSide == 0 ? 1292.8f : 179.2f);
            EXPECT_FLOAT_EQ(s.indicatorDraw.at.y, 518.4f);
        }
        ReleaseEasyBattle();
    }
}

TEST_F(EasyBattleTest, OnlyTheEightSheetRowsHaveIndicators) {
    EXPECT_EQ(EasyBattleIndicatorRow("KZIK_EasyBattle_Special_Dw_Nouryoku"), 0);
    EXPECT_EQ(EasyBattleIndicatorRow("KZIK_EasyBattle_Special_Dw_Tekiou"), 7);
    EXPECT_EQ(EasyBattleIndicatorRow("KZIK_EasyBattle_Special_Up_HP"), -1);
    EXPECT_EQ(EasyBattleIndicatorRow("KZIK_EasyBattle_Weapon_Assist"), -1);
}

}  // namespace
