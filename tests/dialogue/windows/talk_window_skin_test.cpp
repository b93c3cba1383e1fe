// The talk-window skin adapters against skins whose probe program notes each frame draw: the frame marks and the
// auto-advance level handed to the talk windows, the once-a-step story-demo frame, the monitor frames by position,
// the face and monitor rectangles in pixels, and the text-area fillers.
#include "dialogue/windows/talk_window_skin.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "app/boot/debug_trace.h"
#include "app/progress/game_progress.h"
#include "data/providers/broadcaster.h"
#include "data/providers/script_engines.h"
#include "dialogue/state/auto_run.h"
#include "dialogue/text/message_text_style.h"
#include "encyclopedia/encyclopedia_fixtures.h"
#include "encyclopedia/links/encyclopedic_executors.h"

namespace {

using encytest::ProbeDraw;

// Every frame part runs the probe: the talk windows and the back log with their record, the monitors with their
// value; the map window also holds a face area at (480, 270), 240 x 270 pixels.
constexpr char kFrameSkin[] = R"(
design 1920 1080
program RECORD id=35 param=14
end
program WORD id=35 param=3
end
group FACE_AREA
  quad -0.5 -0.5 -0.25 0 fill=00000000
end
program FACE id=34
  sub 0 0 group FACE_AREA
  sub 0 0 group FACE_AREA
end
group FACE_PARTS
  sub 0 0 program FACE
end
group MAP_FRAME
  sub 0 0 program RECORD
end
named KZFK_SinarioDemo_Txt_IM
  sub 0 0 program RECORD
end
named KZFK_SinarioDemo_Txt_MAP
  sub 0 0 group MAP_FRAME
  sub 0 0 group FACE_PARTS
end
named KZFK_DL_Hanyo_Sinario_BackLog
  sub 0 0 program RECORD
end
named KZFK_DL_Hanyo_Sinario_BackLog_p
  sub 0 0 program RECORD
end
named KZFK_SinarioDemo_Moni_IM
  sub 0 0 program WORD
end
named KZFK_SinarioDemo_Moni_MAP
  sub 0 0 program WORD
end
)";

std::vector<std::string>& Traces() {
    static std::vector<std::string> traces;
    return traces;
}
void NoteTrace(const char* text) { Traces().emplace_back(text); }

void SetCurrentScenario(const char* id) {
    std::memset(GetGameProgress().currentScenario, 0, sizeof GetGameProgress().currentScenario);
    std::memcpy(GetGameProgress().currentScenario, id, std::strlen(id));
}

class TalkWindowSkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clear();
        std::string error;
        ASSERT_TRUE(encytest::UseSkinSource(kFrameSkin, error)) << error;
        SubscribeMessageEvents();
        SetDebugTraceObserver(&NoteTrace);
    }
    void TearDown() override {
        SetDebugTraceObserver(nullptr);
        UnsubscribeMessageEvents();
        encytest::DropSkin();
        Clear();
    }
    static void Clear() {
        MtA::ClearTalkFrameMarkA();
        MtA::ClearTalkFrameMarkB();
        MtA::ClearSDemoFrameDrawn();
        MtA::AutoRun::DestroyInstance();
        ControlEncyclopedicExe::DestroyInstance();
        rask::mt::BroadCaster::Release();
        SetCurrentScenario("");
        Traces().clear();
    }
    static const std::vector<ProbeDraw>& Draws() { return encytest::ProbeDraws(); }
    static void Broadcast(int event) { rask::mt::BroadCaster::Instance()->Broadcast(event); }

    encytest::ProbeScope probe_;
};

TEST_F(TalkWindowSkinTest, EventFiveSetsMarkAOnlyWithLinksOnOutsideBonusScenarios) {
    struct Case {
        const char* scenario;
        bool linksOn;
        bool markA;
    };
    for (const Case& c : {Case{"012", true, true}, Case{"012", false, false}, Case{"3007", true, false},
                          Case{"30", true, true}}) {  // "30": '3' followed by no number greater than 0
        SCOPED_TRACE(c.scenario);
        MtA::ClearTalkFrameMarkA();
        SetCurrentScenario(c.scenario);
        Broadcast(c.linksOn ? 1 : 2);
        Broadcast(5);
        EXPECT_EQ(MtA::GetTalkFrameMarkA(), c.markA) << c.linksOn;
    }
    Broadcast(6);
    EXPECT_FALSE(MtA::GetTalkFrameMarkA());
}

TEST_F(TalkWindowSkinTest, TalkWindowsDrawTheMarksAndTheAutoAdvanceLevelAtTheWindowOffset) {
    Broadcast(1);
    Broadcast(5);  // mark A
    Broadcast(7);  // mark B
    MtA::AutoRun* autoRun = MtA::AutoRun::Instance();
    autoRun->Start(0);
    autoRun->SpeedUp();
    autoRun->SpeedUp();  // level 2
    MtA::MessageCommandView view;
    view.verticalOffset = 108;  // 0.2 of the half height
    MtA::DrawTalkWindowMapHook(view);
    Broadcast(8);  // mark B off
    MtA::DrawTalkWindowSDemoHookSide2(view);
    MtA::ClearSDemoFrameDrawn();
    MtA::DrawTalkWindowSDemoHookSide1(view);

    struct Expected {
        float y;
        int32_t prompts;  // A | B << 8
    };
    const Expected expected[] = {{0.2f, 0x0101}, {0.2f, 0x0001}, {-0.2f, 0x0001}};
    ASSERT_EQ(Draws().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(Draws()[i].x, 0.0f);
        EXPECT_FLOAT_EQ(Draws()[i].y, expected[i].y);
        EXPECT_EQ(Draws()[i].values[0], 2) << "the auto-advance level";
        EXPECT_EQ(Draws()[i].values[2], expected[i].prompts);
    }
}

// A map talk window whose gauge and marks cells (callbacks 2 and 3) and a back log page whose arrows cell (callback 1)
// run the scenario text callbacks: each hands its program rows a record of its own.
constexpr char kCallbackSkin[] = R"(
design 1920 1080
program QUAD id=35 param=2
end
program PAIR id=35 param=1
end
group BLANK
  quad -0.1 -0.1 0.1 0.1 fill=00000000
end
group GAUGE
  sub 0 0 program QUAD
end
group MARKS
  sub 0 0 group BLANK
  sub 0 0 program QUAD
  sub 0 0 program QUAD
end
named KZFK_SinarioDemo_Txt_MAP
  sub 0 0 group GAUGE callback=2
  sub 0 0 group MARKS callback=3
end
named KZFK_DL_Hanyo_Sinario_BackLog_p
  sub 0 0 program PAIR callback=1
end
)";

TEST_F(TalkWindowSkinTest, TheTalkWindowAndTheBackLogPageRunTheScenarioTextCallbacks) {
    std::string error;
    ASSERT_TRUE(encytest::UseSkinSource(kCallbackSkin, error)) << error;
    Broadcast(7);  // mark B
    MtA::DrawTalkWindowMapHook(MtA::MessageCommandView{});
    // The gauge's program row {1, 1, 48, 1} (a record was handed); the marks' rows {1, 1, 22, A} and {1, 1, 21, B}.
    const std::vector<ProbeDraw> talk = encytest::ProbesOf(encytest::kProbeQuad);
    ASSERT_EQ(talk.size(), 3u);
    EXPECT_EQ(talk[0].values, (std::array<int32_t, 4>{1, 1, 48, 1}));
    EXPECT_EQ(talk[1].values, (std::array<int32_t, 4>{1, 1, 22, 0}));
    EXPECT_EQ(talk[2].values, (std::array<int32_t, 4>{1, 1, 21, 1}));

    // The back log page's arrows: the state pair of its two flags, {1, 1} with neither, {3, 3} with a alone, {2, 3}
    // with both.
    struct Case {
        uint8_t a, b;
        int32_t first, second;
    };
    for (const Case& c : {Case{0, 0, 1, 1}, Case{1, 0, 3, 3}, Case{1, 1, 2, 3}}) {
        SCOPED_TRACE(::testing::Message() << int{c.a} << int{c.b});
        encytest::ProbeDraws().clear();
        MtA::DrawBackLogPageFrame(c.a, c.b);
        const std::vector<ProbeDraw> arrows = encytest::ProbesOf(encytest::kProbePair);
        ASSERT_EQ(arrows.size(), 1u);
        EXPECT_EQ(arrows[0].values[0], c.first);
        EXPECT_EQ(arrows[0].values[1], c.second);
    }
}

TEST_F(TalkWindowSkinTest, TheStoryDemoFrameIsDrawnOnceAStep) {
    const MtA::MessageCommandView view;
    MtA::DrawTalkWindowSDemoHookSide2(view);
    EXPECT_TRUE(MtA::IsSDemoFrameDrawn()) << "event 17 marks it drawn";
    MtA::DrawTalkWindowSDemoHookSide2(view);
    MtA::DrawTalkWindowSDemoHookSide1(view);
    EXPECT_EQ(Draws().size(), 1u);
    MtA::ClearSDemoFrameDrawn();  // the engine's next step
    MtA::DrawTalkWindowSDemoHookSide1(view);
    EXPECT_EQ(Draws().size(), 2u);
    // The map window is not limited.
    MtA::DrawTalkWindowMapHook(view);
    MtA::DrawTalkWindowMapHook(view);
    EXPECT_EQ(Draws().size(), 4u);
}

TEST_F(TalkWindowSkinTest, StoryDemoMonitorFramesByPosition) {
    // Positions 0..14: columns 0, 1, 2 light monitor 0, 1, 2 (values 2, 4, 8); columns 3 and 4 draw nothing.
    const int32_t values[] = {2, 4, 8, -1, -1, 2, 4, 8, -1, -1, 2, 4, 8, -1, -1};
    for (int32_t position = -1; position <= 14; ++position) {
        SCOPED_TRACE(position);
        encytest::ProbeDraws().clear();
        Traces().clear();
        MtA::DrawMonitorFramesSDemo(position, 96, 0);
        const int32_t value = position >= 0 ? values[position] : -1;
        if (value < 0) {
            EXPECT_TRUE(Draws().empty());
            ASSERT_EQ(Traces().size(), 1u);
            EXPECT_EQ(Traces()[0], "\npos==(" + std::to_string(position) + ")\n");
            continue;
        }
        ASSERT_EQ(Draws().size(), 1u);
        EXPECT_EQ(Draws()[0].values[0], value);
        EXPECT_FLOAT_EQ(Draws()[0].x, 0.1f);
        EXPECT_TRUE(Traces().empty());
    }
    encytest::ProbeDraws().clear();
    MtA::DrawMonitorFrameMap(0, 54);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].values[0], 2);
    EXPECT_FLOAT_EQ(Draws()[0].y, 0.1f);
}

TEST_F(TalkWindowSkinTest, BackLogFramesDrawAtTheOriginWithTheirValues) {
    MtA::DrawBackLogFrame();
    MtA::DrawBackLogPageFrame(3, 250);
    ASSERT_EQ(Draws().size(), 2u);
    for (const ProbeDraw& draw : Draws()) {
        EXPECT_FLOAT_EQ(draw.x, 0.0f);
        EXPECT_FLOAT_EQ(draw.y, 0.0f);
    }
    EXPECT_EQ(Draws()[0].values[0], 0);
    EXPECT_EQ(Draws()[1].values[0], 3);
    EXPECT_EQ(Draws()[1].values[1], 250);
}

TEST_F(TalkWindowSkinTest, RectanglesInPixelsAndMissingPartsLeaveThemAtZero) {
    MtA::IntRect map;
    MtA::MapFaceRect(map);
    EXPECT_EQ(map.x, 480);
    EXPECT_EQ(map.y, 270);
    EXPECT_EQ(map.width, 240);
    EXPECT_EQ(map.height, 270);
    // The face windows are missing from this skin.
    for (MtA::FaceRectQuery query : {MtA::HighFaceRect, MtA::LowFaceRect}) {
        MtA::IntRect rect;
        query(rect);
        EXPECT_EQ(rect.x, 0);
        EXPECT_EQ(rect.y, 0);
        EXPECT_EQ(rect.width, 0);
        EXPECT_EQ(rect.height, 0);
    }
    // The monitors stand where status images 6, 7, 8 and 5 do, 512 x 512.
    struct Monitor {
        MtA::FaceRectQuery query;
        int32_t x, y;
    };
    const Monitor monitors[] = {
        {MtA::MonitorRect1, 224, 120}, {MtA::MonitorRect2, 704, 120}, {MtA::MonitorRect3, 1184, 120},
        {MtA::MonitorRect4, 16, 392}};
    for (const Monitor& monitor : monitors) {
        MtA::IntRect rect;
        monitor.query(rect);
        EXPECT_EQ(rect.x, monitor.x);
        EXPECT_EQ(rect.y, monitor.y);
        EXPECT_EQ(rect.width, 512);
        EXPECT_EQ(rect.height, 512);
    }
}

TEST_F(TalkWindowSkinTest, TextAreaFillersOfMissingPartsLeaveTheStyle) {
    // This skin has the windows but none of their text parts.
    MessageTextStyle style;
    style.x = 7;
    style.colour = 0x12345678u;
    for (MtA::TextAreaFiller filler : {MtA::BackLogTextArea, MtA::MapTextArea0, MtA::MapTextArea1,
                                       MtA::SDemoTextArea0, MtA::SDemoTextArea1, MtA::KeywordTextArea,
                                       MtA::EmptyTextArea}) {
        EXPECT_FALSE(filler(style));
        EXPECT_EQ(style.x, 7);
        EXPECT_EQ(style.colour, 0x12345678u);
    }
}

}  // namespace
