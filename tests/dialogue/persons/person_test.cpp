// The talking persons: the action that loads and presents a bust, the fade-in, dimming and colour of a draw, the
// display kinds and colour presets, the person set's swap of the incoming person, and the bust pool.
#include "dialogue/persons/bust_pool.h"
#include "dialogue/persons/person.h"
#include "dialogue/persons/person_services.h"
#include "dialogue/persons/person_set.h"

#include "data/scenario/sdemo_window_position.h"
#include "dialogue/message_adapters.h"
#include "dialogue/state/global_stuff.h"
#include "dialogue/windows/draw_misc.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/skin.h"
#include "map/camera/map_camera_matrices.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/view/map_view.h"
#include "script/speaker_focus.h"
#include "support/scripted_face_images.h"
#include "support/skin_source_fixture.h"

#include "app/progress/option_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using MtA::PersonFactoryLike;
using vela::mt::Person;

// The mode changes what the same place or position means. A plain bust at place 1, for example,
// gets a black preset on a map event and a grey one in the story demo.
constexpr int32_t kMapEvMode = 2;
constexpr int32_t kSDemoMode = 1;

class PersonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // State is reset on both sides of a test, since these singletons outlive the fixture. The
        // mode has to be set again afterwards because GlobalStuff is destroyed along with the
        // others.
        ResetAll();
        faces.Clear();
        MtA::GlobalStuff::Instance()->SetMode(kMapEvMode);
    }
    void TearDown() override {
        ResetAll();
        DropSkin();
    }
    static void ResetAll() {
        PersonFactoryLike::DestroyInstance();
        MtA::PersonReady::DestroyInstance();
        MtA::PoolRawBustData::DestroyInstance();
        MtA::PictureAtSDemo::DestroyInstance();
        MtA::GlobalStuff::DestroyInstance();
        rask::mt::DestroySDemoWindowPositionInfo();
    }
    // The instance is looked up on every call rather than kept, because ResetAll destroys it and
    // some tests run TearDown and SetUp again for each case.
    static PersonFactoryLike& Set() { return *PersonFactoryLike::Instance(); }

    // The map talk window and the high story-demo face window with their face area at (480, 270), 240 x 270 pixels.
    static void BindFaceSkin() {
        // The quad's coordinates run from the screen centre in half screens. On 1920 x 1080, x
        // -0.5 is 960 - 480 = 480 and y -0.5 is 540 - 270 = 270. The quad spans 0.25 x 960 = 240
        // pixels across and 0.5 x 540 = 270 down.
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(R"(
design 1920 1080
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
named KZFK_SinarioDemo_Txt_MAP
  sub 0 0 group FACE_AREA
  sub 0 0 group FACE_PARTS
end
named KZFK_SinarioDemo_Hi_Face
  sub 0 0 group FACE_AREA
  sub 0 0 group FACE_PARTS
end
)",
                                               error))
            << error;
    }
    static void DropSkin() {
        // The manager is initialised before it is asked to unload, because TearDown comes here
        // even after tests that bound no skin.
        InitSkinManager();
        GetSkinManager()->Unload();
    }

    // A message line as the speaker manager runs it: the incoming person is prepared, its action stepped once a
    // frame until it is committed, then made visible. Returns the frames the action took.
    static int ShowLine(int32_t key, int32_t personId, int32_t faceId, int32_t kindFlags) {
        EXPECT_TRUE(Set().SetSpeakerSlot(key, personId, faceId, kindFlags));
        // Counting starts at 1 for the step that ends the loop, which the loop body does not
        // count. One running step followed by a finished one therefore gives 2, and a stuck action
        // gives up at 20.
        int frames = 1;
        while (Set().ReadyStep() == Person::kUpdateRunning && frames < 20) ++frames;
        Set().CommitVisibility();
        return frames;
    }

    // The opacities of successive draws of a person until it reaches full opacity (at most 40 draws).
    std::vector<int> FadeOpacities(Person& person, const vela::mt::PersonDrawContext& context) {
        std::vector<int> opacities;
        for (int i = 0; i < 40; ++i) {
            // Clearing the recorder on each turn lets the check below demand exactly one face draw
            // per call. A result of 4 means the fade is still running, 5 that the person was drawn
            // at full opacity.
            faces.Clear();
            const int32_t result = person.Draw(&context);
            EXPECT_EQ(faces.draws.size(), 1u);
            // The opacity is taken from the record of the draw just made, not from Alpha(), which
            // tells the value the next draw will use.
            opacities.push_back(person.LastDrawRecord().a);
            if (result == 5) break;
            EXPECT_EQ(result, 4);
        }
        return opacities;
    }

    // Stands in for the picture services and records their calls. Its answer decides how requests
    // and polls end: 0 is ready, 1 still loading and -1 failed.
    testsupport::ScriptedFaceImages faces;
};

// Fade-in over 15 frames below full opacity: 16, 32, ..., 240, then 255.
std::vector<int> FifteenFrameFade() {
    std::vector<int> fade;
    // The loop leaves at 256, past the byte range, and 255 is added in its place. The list thus
    // has 15 partial opacities and one full one.
    for (int a = 16; a < 255; a += 16) fade.push_back(a);
    fade.push_back(255);
    return fade;
}

TEST_F(PersonTest, ANewPersonFadesInAndTheSamePersonAgainDoesNot) {
    const vela::mt::PersonDrawContext context;
    EXPECT_EQ(ShowLine(0, 10, 3, 1), 2) << "request on the first frame, the rest on the second";
    Person* first = Set().Get(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Has(Person::kVisible));
    ASSERT_EQ(faces.requests.size(), 1u) << "ready at once: no poll asks again";
    EXPECT_EQ(faces.Last().pilotId, 10);
    EXPECT_EQ(faces.Last().face, 3);
    EXPECT_EQ(faces.Last().style, 1u) << "map-event person kind 4 at position 0: frame 1";
    EXPECT_EQ(FadeOpacities(*first, context), FifteenFrameFade());

    ShowLine(0, 10, 5, 1);  // the same person with another face
    // Get has to be asked again after each line. The prepared person and the one at the place
    // trade roles, so a pointer taken earlier now refers to the incoming person.
    Person* again = Set().Get(0);
    EXPECT_NE(again, first) << "the line was prepared in the incoming person";
    EXPECT_EQ(Set().Get(PersonFactoryLike::kIncoming), first);
    EXPECT_EQ(first->PersonId(), -1);
    // Whether to fade is decided by the person id at the place: 10 follows 10, so the changed face
    // does not restart it.
    EXPECT_EQ(again->Alpha(), 255);
    EXPECT_EQ(again->Draw(&context), 5);

    ShowLine(0, 11, 5, 1);  // another person
    EXPECT_EQ(Set().Get(0)->Alpha(), 16);
    EXPECT_EQ(FadeOpacities(*Set().Get(0), context), FifteenFrameFade());

    // A hidden context neither draws nor advances the fade.
    ShowLine(0, 12, 0, 1);
    vela::mt::PersonDrawContext hidden;
    // With hidePersons set, Draw still answers 4 because the fade is unfinished, and the opacity
    // waits at 16 until the person can be seen again.
    hidden.hidePersons = true;
    faces.Clear();
    EXPECT_EQ(Set().Get(0)->Draw(&hidden), 4);
    EXPECT_EQ(Set().Get(0)->Alpha(), 16);
    EXPECT_TRUE(faces.draws.empty());
    EXPECT_TRUE(faces.tints.empty());
}

TEST_F(PersonTest, NoFadeKindAndInstantFlagShowAtFullOpacityAtOnce) {
    // Kind 8 (silhouette) carries the no-fade bit.
    ShowLine(1, 20, 0, 8);
    // Person 20 is new at this place and would otherwise start at 16.
    EXPECT_EQ(Set().Get(1)->Alpha(), 255);

    // The instant flag of the incoming person.
    Person* incoming = Set().GetOrCreate(PersonFactoryLike::kIncoming);
    ASSERT_NE(incoming, nullptr);
    // The flag goes on the incoming person before the line, since that is the object that ends up
    // at place 2.
    incoming->SetFlag(Person::kInstant, true);
    ShowLine(2, 21, 0, 1);
    EXPECT_EQ(Set().Get(2)->Alpha(), 255);

    // Instant set while a fade runs: the next draw is the last one below full opacity.
    ShowLine(0, 22, 0, 1);
    Person& fading = *Set().Get(0);
    ASSERT_EQ(fading.Alpha(), 16);
    // The draw after this still uses 16 and reports 4, but moves the opacity straight to 255, so
    // the second draw reports 5 instead of continuing with 32.
    Set().SetInstantAll(true);
    const vela::mt::PersonDrawContext context;
    EXPECT_EQ(fading.Draw(&context), 4);
    EXPECT_EQ(fading.Draw(&context), 5);
}

TEST_F(PersonTest, DrawRecordColoursDimmingSpeakerAndPlacement) {
    BindFaceSkin();
    ShowLine(1, 30, 4, 0x08 | 0x10 | 0x00);  // kind 0x18: no known kind, so no face draw yet
    Person& person = *Set().Get(1);
    EXPECT_EQ(person.Draw(nullptr), 2) << "no face draw";

    ShowLine(1, 30, 4, 16 | 0x400);  // tinted bust (0x400 ignored); same person: no fade
    Person& tinted = *Set().Get(1);
    ASSERT_EQ(tinted.GetFaceDraw(), Person::FaceDraw::kTintedBust);
    tinted.SetColourKey(3);

    struct Case {
        bool dimmed, allLit, speaker;
        uint8_t rgb;  // of preset P5 (place 1 on a map event): black, so use alpha and lit
        uint8_t lit;
        uint8_t opacity;
    };
    // Two separate rules are crossed here. The opacity follows the speaker flag alone, 255 with it
    // and 127 without. The lit value is 0 just when the person is dimmed and not all-lit.
    const Case cases[] = {
        {false, false, true, 0, 1, 255},
        {false, false, false, 0, 1, 127},
        {true, false, true, 0, 0, 255},
        {true, true, false, 0, 1, 127},  // all-lit: drawn at full colour although dimmed
    };
    const vela::mt::PersonDrawContext context;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dimmed << c.allLit << c.speaker);
        // The same person serves all four cases, so each flag is written whether on or off;
        // otherwise a flag from one case would carry into the next.
        tinted.SetFlag(Person::kDimmed, c.dimmed);
        tinted.SetFlag(Person::kAllLit, c.allLit);
        tinted.SetFlag(Person::kActiveSpeaker, c.speaker);
        faces.Clear();
        EXPECT_EQ(tinted.Draw(&context), 5);
        // Filter key 3 (255, 17, 55), the black base colour for the tinted draw, the filter again, cleared.
        const std::vector<uint32_t> tints{0xFF3711FFu, 0xFF000000u, 0xFF3711FFu, faces.kWhite};
        // Colours are packed with red lowest, so (255, 17, 55) becomes 0xFF3711FF. The tinted draw
        // replaces the filter with its own base colour for the picture and then puts the filter
        // back, which is why the filter appears twice.
        EXPECT_EQ(faces.tints, tints);
        ASSERT_EQ(faces.draws.size(), 1u);
        const testsupport::ScriptedFaceImages::Draw& drawn = faces.draws[0];
        EXPECT_EQ(drawn.tint, 0xFF000000u);
        EXPECT_EQ(drawn.pilotId, 30);
        EXPECT_EQ(drawn.face, 4);
        EXPECT_EQ(drawn.style, 1u) << "the frame id";
        EXPECT_FLOAT_EQ(drawn.x, 480);
        EXPECT_FLOAT_EQ(drawn.y, 270);
        // The picture call takes opacity as a fraction, so 127 arrives as 127 / 255, about 0.498.
        EXPECT_FLOAT_EQ(drawn.alpha, c.opacity / 255.0f);
        const vela::mt::PersonDrawRecord& r = tinted.LastDrawRecord();
        EXPECT_EQ(r.lit, c.lit);
        EXPECT_EQ(r.opacity, c.opacity);
        // The fade value is kept apart from the speaker opacity: it stays at 255 even where the
        // person is drawn at 127.
        EXPECT_EQ(r.a, 255);
        EXPECT_EQ(r.personId, 30);
        EXPECT_EQ(r.faceId, 4);
        EXPECT_EQ(r.x, 480);
        EXPECT_EQ(r.y, 270);
        EXPECT_EQ(r.width, 240);
        EXPECT_EQ(r.height, 270);
        EXPECT_EQ(static_cast<uint32_t>(r.colourValue), 0xFF3711FFu);
        EXPECT_EQ(r.firstGroup, 0);
        EXPECT_EQ(r.positionCode, 1);
        EXPECT_EQ(r.frameId, 1) << "map-event person kind 4 at position 1";
    }
}

TEST_F(PersonTest, DimmedColourIsHalvedAndTheLowerWindowMovesPlaceZero) {
    // The mode comes before the line because the preset and the face rectangle are chosen while
    // the person is set up.
    MtA::GlobalStuff::Instance()->SetMode(kSDemoMode);
    ShowLine(0, 40, 1, 1);  // story demo, place 0: preset P0 (128, 128, 128, 255), high face rectangle
    Person& person = *Set().Get(0);
    person.SetFlag(Person::kDimmed, true);
    // The fade has already begun at this point. Setting the flag now lets a single extra draw
    // finish it, so that the draws in the loop return 5.
    person.SetFlag(Person::kInstant, true);
    BindFaceSkin();
    const vela::mt::PersonDrawContext context;
    person.Draw(&context);  // the fade's first draw

    struct Case {
        bool positionFlag, drawingMarked;
        int16_t y;
    };
    rask::mt::SDemoWindowPositionInfo* window = rask::mt::SDemoWindowPositionInfo::Instance();
    // The position flag is flipped by Toggle rather than assigned, so each case toggles just when
    // the value differs, and the starting value is restored at the end.
    const bool startFlag = window->GetPositionFlag();
    // The face moves down by 360, from 270 to 630, only when the position flag is off and the
    // window is marked as drawing. Either condition alone leaves it at 270.
    const Case cases[] = {{false, true, 630}, {false, false, 270}, {true, true, 270}};
    for (const Case& c : cases) {
        if (window->GetPositionFlag() != c.positionFlag) rask::mt::SDemoWindowPositionInfo::Toggle();
        if (c.drawingMarked) {
            window->MarkDrawing();
        } else {
            window->ClearDrawing();
        }
        faces.Clear();
        EXPECT_EQ(person.Draw(&context), 5);
        ASSERT_EQ(faces.draws.size(), 1u);
        EXPECT_EQ(faces.tints, std::vector<uint32_t>{faces.kWhite}) << "no colour key: only the clear";
        EXPECT_FLOAT_EQ(faces.draws[0].y, c.y) << c.positionFlag << c.drawingMarked;
        const vela::mt::PersonDrawRecord& r = person.LastDrawRecord();
        EXPECT_EQ(r.y, c.y);
        // The preset's 128 is halved to 64 because the person is dimmed without being all-lit. The
        // halved value goes into the draw record.
        EXPECT_EQ(r.r, 64);
        EXPECT_EQ(r.g, 64);
        EXPECT_EQ(r.b, 64);
        EXPECT_EQ(r.lit, 0);
        EXPECT_EQ(r.firstGroup, 1);
        EXPECT_EQ(r.frameId, 2) << "story-demo person kind 3 at position 0";
        // Read as an unsigned colour, -1 is 0xFFFFFFFF, opaque white, so a person without a key
        // leaves the picture's colour as it is.
        EXPECT_EQ(r.colourValue, -1);
    }
    if (window->GetPositionFlag() != startFlag) rask::mt::SDemoWindowPositionInfo::Toggle();
}

TEST_F(PersonTest, DisplayKindsChooseTheFaceDrawAndPreset) {
    // These values tell what the recorder should see, which is not the same as the chosen face
    // draw: an empty face draw paints no picture but still clears the status colour, while no face
    // draw leaves both alone.
    enum Drawn { kNothing, kPlain, kTinted, kMonitor, kMonitorTinted, kClearOnly };
    struct Case {
        int32_t kindFlags;
        Person::FaceDraw draw;
        uint8_t r, a;  // the preset of place 0 on a map event
        Drawn drawn;
    };
    using D = Person::FaceDraw;
    // The preset does not simply follow the face draw. Kinds 4, 12 and 20 all use a monitor, yet
    // 12, which is 8 + 4, takes the black silhouette preset while 4 and 20 take the green one.
    const Case cases[] = {
        {1, D::kPlainBust, 128, 255, kPlain},       // P4
        {0x401, D::kPlainBust, 128, 255, kPlain},   // 0x400 ignored
        {2, D::kNone, 128, 255, kNothing},          // nothing drawn
        {0x202, D::kNone, 128, 255, kNothing},
        {4, D::kMonitor1, 24, 255, kMonitor},       // P8
        {8, D::kEmpty, 0, 255, kClearOnly},         // P6
        {0x28, D::kEmpty, 0, 255, kClearOnly},      // 0x20 does not keep kind 8
        {12, D::kMonitor2, 0, 255, kMonitor},       // P6
        {16, D::kTintedBust, 128, 255, kTinted},    // P4
        {20, D::kMonitor3, 24, 255, kMonitorTinted},  // P8
        {0x21, D::kNone, 128, 255, kNothing},       // 0x20 keeps what it had
        {3, D::kNone, 128, 255, kNothing},          // unknown: unchanged
    };
    const vela::mt::PersonDrawContext context;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind 0x" << std::hex << c.kindFlags);
        // A fresh set for each case matters for the kinds that leave things unchanged: they must
        // show the starting state, no face draw and the grey preset, and not what the case before
        // selected.
        TearDown();
        SetUp();
        // Shown with the instant flag of the incoming person so that the draw is at full opacity.
        Set().GetOrCreate(PersonFactoryLike::kIncoming)->SetFlag(Person::kInstant, true);
        ShowLine(0, 50, 0, c.kindFlags);
        Person& person = *Set().Get(0);
        EXPECT_EQ(person.GetFaceDraw(), c.draw);
        ASSERT_NE(person.GetColourPreset(), nullptr);
        EXPECT_EQ(person.GetColourPreset()->r, c.r);
        EXPECT_EQ(person.GetColourPreset()->a, c.a);
        faces.Clear();
        // Screen 2 differs from the monitor's screen 4, so a draw that did not put the screen back
        // would be noticed.
        SetVirtualScreen(2);
        // Draw returns 2 when there is no face draw at all. The empty draw of kind 8 counts as a
        // finished one and returns 5 although no picture appears.
        EXPECT_EQ(person.Draw(&context), c.draw == D::kNone ? 2 : 5);
        EXPECT_EQ(GetVirtualScreenKind(), 2) << "a monitor face draws on screen 4 and puts the screen back";
        const bool draws = c.drawn != kNothing && c.drawn != kClearOnly;
        const bool tinted = c.drawn == kTinted || c.drawn == kMonitorTinted;
        ASSERT_EQ(faces.draws.size(), draws ? 1u : 0u);
        if (draws) {
            const vela::mt::ColourPreset& preset = *person.GetColourPreset();
            // Packs the preset with red in the lowest byte and full alpha. The green preset (24,
            // 207, 24) becomes 0xFF18CF18, which is what kind 20 is drawn with.
            const uint32_t base = 0xFF000000u | uint32_t{preset.b} << 16 | uint32_t{preset.g} << 8 | preset.r;
            EXPECT_EQ(faces.draws[0].tint, tinted ? base : faces.kWhite);
            EXPECT_EQ(faces.draws[0].pilotId, 50);
        }
        EXPECT_EQ(faces.tints.empty(), c.drawn == kNothing);
        if (!faces.tints.empty()) {
            EXPECT_EQ(faces.tints.back(), faces.kWhite) << "the colour cleared last";
        }
    }
}

TEST_F(PersonTest, PresetSelectorsByPlace) {
    // The components are wider than the preset's bytes so that -1 can stand for a missing preset
    // without being equal to a real colour.
    struct Rgba {
        int r, g, b, a;
        bool operator==(const Rgba&) const = default;
    };
    constexpr Rgba kGrey{128, 128, 128, 255}, kGreen{24, 207, 24, 255}, kBlack{0, 0, 0, 255}, kShade{0, 0, 0, 160},
        kNone{-1, -1, -1, -1};
    struct Case {
        int32_t mode;
        int32_t place;
        Rgba normal, silhouette, monitor;
    };
    // Place 2 has no preset on a map event but behaves like place 0 in the story demo. At place 3
    // the two modes agree, and its silhouette is the one preset here that is not opaque, with
    // alpha 160.
    const Case cases[] = {
        {kMapEvMode, 0, kGrey, kBlack, kGreen},   {kMapEvMode, 1, kBlack, kBlack, kGreen},
        {kMapEvMode, 2, kNone, kNone, kNone},     {kMapEvMode, 3, kGreen, kShade, kGreen},
        {kSDemoMode, 0, kGrey, kBlack, kGreen},   {kSDemoMode, 1, kGrey, kBlack, kGreen},
        {kSDemoMode, 2, kGrey, kBlack, kGreen},   {kSDemoMode, 3, kGreen, kShade, kGreen},
    };
    auto presetOf = [kNone](const Person& p) {
        const vela::mt::ColourPreset* c = p.GetColourPreset();
        return c == nullptr ? kNone : Rgba{c->r, c->g, c->b, c->a};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " place " << c.place);
        TearDown();
        SetUp();
        MtA::GlobalStuff::Instance()->SetMode(c.mode);
        Person& person = *Set().GetOrCreate(PersonFactoryLike::kIncoming);
        // The first argument is the place and the fourth the position on screen; they are equal
        // here. SetPerson picks the normal preset itself, so no selector has to run before the
        // first check.
        ASSERT_TRUE(person.SetPerson(c.place, 1, 0, c.place, 1, 0));
        EXPECT_EQ(presetOf(person), c.normal);
        // The tint and alternative selectors lead to the same preset as the plain one. Just the
        // silhouette and monitor selectors can change it.
        person.SelectTintPreset();
        EXPECT_EQ(presetOf(person), c.normal);
        person.SelectAltPreset();
        EXPECT_EQ(presetOf(person), c.normal);
        person.SelectSilhouettePreset();
        EXPECT_EQ(presetOf(person), c.silhouette);
        person.SelectMonitorPreset();
        EXPECT_EQ(presetOf(person), c.monitor);
    }
}

TEST_F(PersonTest, LayoutsByPositionGroupAndStyle) {
    using MtA::FaceRectQuery;
    struct Case {
        int32_t mode;
        int32_t position;
        int32_t kindFlags;
        FaceRectQuery layout;
    };
    // Neither position nor kind settles the rectangle alone. Kind 4 gives MonitorRect1 at
    // story-demo position 0 but MonitorRect4 at map-event position 11, and story-demo position 0
    // would need a non-monitor kind to get a face rectangle.
    const Case cases[] = {
        {kMapEvMode, 1, 1, &MtA::MapFaceRect},   {kMapEvMode, 11, 4, &MtA::MonitorRect4},
        {kMapEvMode, 0, 1, nullptr},             {kMapEvMode, 2, 4, nullptr},
        {kSDemoMode, 5, 1, &MtA::HighFaceRect},  {kSDemoMode, 0, 4, &MtA::MonitorRect1},
        {kSDemoMode, 6, 1, &MtA::LowFaceRect},   {kSDemoMode, 1, 20, &MtA::MonitorRect2},
        {kSDemoMode, 12, 1, &MtA::LowFaceRect},  {kSDemoMode, 2, 12, &MtA::MonitorRect3},
        {kSDemoMode, 3, 1, nullptr},             {kSDemoMode, 14, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " position " << c.position);
        TearDown();
        SetUp();
        MtA::GlobalStuff::Instance()->SetMode(c.mode);
        Person& person = *Set().GetOrCreate(PersonFactoryLike::kIncoming);
        // A position without a layout does not make SetPerson fail; the person is configured and
        // its layout function stays null.
        ASSERT_TRUE(person.SetPerson(0, 1, 0, c.position, c.kindFlags, 0));
        EXPECT_EQ(person.GetLayoutFunction(), c.layout);
    }
}

TEST_F(PersonTest, TheIncomingPersonIsRefusedWhileLoadingAndTakesItsPredecessorsFlags) {
    EXPECT_FALSE(Set().SetSpeakerSlot(3, 1, 0, 1)) << "key 3 has no place";
    EXPECT_FALSE(Set().SetSpeakerSlot(-1, 1, 0, 1));
    // A refused key leaves no trace: the speaker place is not noted and no incoming person is
    // created.
    EXPECT_EQ(Set().SpeakerPlace(), PersonFactoryLike::kNoSpeaker);
    EXPECT_EQ(Set().Get(PersonFactoryLike::kIncoming), nullptr);

    ShowLine(0, 60, 0, 1);
    Person& old = *Set().Get(0);
    old.SetFlag(Person::kAllLit, true);
    old.SetFlag(Person::kDimmed, true);

    // The picture is held in its loading state so that the steps in between, which a ready picture
    // would pass at once, can be observed.
    faces.answer = 1;  // still loading
    faces.Clear();
    ASSERT_TRUE(Set().SetSpeakerSlot(0, 61, 2, 1));
    EXPECT_EQ(Set().ReadyStep(), Person::kUpdateRunning);
    EXPECT_EQ(Set().ReadyStep(), Person::kUpdateRunning);
    ASSERT_GE(faces.requests.size(), 2u);
    EXPECT_EQ(faces.Last().pilotId, 61);
    EXPECT_EQ(faces.Last().style, 2u) << "place 0 polls channel 2";
    // There is a single incoming person, so even a line for another place has to wait until the
    // current one is done.
    EXPECT_FALSE(Set().SetSpeakerSlot(1, 62, 0, 1)) << "a second line while the first still loads";
    EXPECT_EQ(Set().Get(0), &old) << "the old picture stays until the new one is ready";

    faces.answer = 0;
    // The swap happens in this step, before CommitVisibility. The new person is visible already
    // through the flags of the one it replaces, and its own pending visibility is still waiting
    // for the commit.
    EXPECT_EQ(Set().ReadyStep(), Person::kUpdateFinished);
    Person& now = *Set().Get(0);
    EXPECT_EQ(now.PersonId(), 61);
    EXPECT_TRUE(now.Has(Person::kVisible)) << "taken over from the person it replaced";
    EXPECT_TRUE(now.Has(Person::kAllLit));
    EXPECT_TRUE(now.Has(Person::kDimmed));
    EXPECT_TRUE(now.Has(Person::kPendingVisible));
    EXPECT_EQ(Set().ReadyStep(), Person::kUpdateIdle) << "the swapped-out person is idle";
}

// A picture that will not arrive does not hold the line: a request refused or failed at once, or a load that fails
// while it is polled, ends the action like a loaded picture; the person shows and its draw still asks for the face.
TEST_F(PersonTest, APictureThatFailsOrIsRefusedDoesNotHoldTheLine) {
    struct Case {
        const char* what;
        int32_t face;
        int requestAnswer, pollAnswer;
    };
    // The first answer applies to the request and the second to the polls after it. Face 40 is
    // refused although the scripted answer is 0, so that refusal comes from the face number.
    const Case cases[] = {
        {"failed at the request", 3, -1, -1},
        {"failed while polled", 3, 1, -1},
        {"refused: face 40", 40, 0, 0},
    };
    const vela::mt::PersonDrawContext context;
    int32_t pilot = 70;
    for (const Case& c : cases) {
        faces.answer = c.requestAnswer;
        // Each case brings a new pilot, 71 to 73, to the same place, so a picture or person left
        // from the case before cannot satisfy the checks.
        ASSERT_TRUE(Set().SetSpeakerSlot(0, ++pilot, c.face, 1)) << c.what;
        EXPECT_EQ(Set().ReadyStep(), Person::kUpdateRunning) << c.what;
        faces.answer = c.pollAnswer;
        // The first step was taken above. If the next one ends the action, the loop body does not
        // run and the count stays at 1.
        int frames = 1;
        while (Set().ReadyStep() == Person::kUpdateRunning && frames < 20) ++frames;
        EXPECT_EQ(frames, 1) << c.what << ": the second frame ends the action";
        Set().CommitVisibility();
        ASSERT_NE(Set().Get(0), nullptr) << c.what;
        Person& person = *Set().Get(0);
        EXPECT_EQ(person.PersonId(), pilot) << c.what;
        EXPECT_TRUE(person.Has(Person::kVisible)) << c.what;
        faces.Clear();
        person.Draw(&context);
        ASSERT_EQ(faces.draws.size(), 1u) << c.what;
        EXPECT_EQ(faces.draws[0].pilotId, pilot) << c.what;
    }
}

TEST_F(PersonTest, SetWideOperationsAndTheDrawLatch) {
    // The result tells the caller how the frame went: 1 when the persons were already drawn, 2
    // when nobody is there or all are at full opacity, 3 while one is fading and 4 when persons
    // exist but none was drawn.
    EXPECT_EQ(Set().UpdateAndDrawPersons(nullptr), 2) << "nobody";
    Set().ClearDrawLatch();
    ShowLine(0, 70, 0, 1);
    ShowLine(1, 71, 0, 8 | 0x04);  // kind 12: silhouette monitor, no fade
    const vela::mt::PersonDrawContext context;
    EXPECT_EQ(Set().UpdateAndDrawPersons(&context), 3) << "place 0 fades in";
    // The latch has not been cleared since the draw above, so this call returns without drawing or
    // advancing the fade.
    EXPECT_EQ(Set().UpdateAndDrawPersons(&context), 1) << "once a frame";
    Set().SetInstantAll(true);
    Set().ClearDrawLatch();
    // After SetInstantAll a running fade still needs one draw below full opacity. This call uses
    // it up, and the latch is cleared again so that the next can report 2.
    Set().UpdateAndDrawPersons(&context);
    Set().ClearDrawLatch();
    EXPECT_EQ(Set().UpdateAndDrawPersons(&context), 2) << "all drawn at full opacity";

    // Place 1 shows kind 12, which is a monitor face, so a visible monitor is found.
    EXPECT_FALSE(Set().NoMonitorVisible());
    Set().SetActiveSpeaker(1);
    EXPECT_EQ(Set().FindActiveSpeaker(), Set().Get(1));
    // The all-lit flag exempts a person from dimming, which is why DimAll below reaches place 1
    // but not place 0.
    Set().Get(0)->SetFlag(Person::kAllLit, true);
    Set().DimAll();
    EXPECT_FALSE(Set().Get(0)->Has(Person::kDimmed));
    EXPECT_TRUE(Set().Get(1)->Has(Person::kDimmed));
    Set().HighlightSpeaker();  // the speaker place is 1 (the last line)
    EXPECT_FALSE(Set().Get(1)->Has(Person::kDimmed));
    Set().ClearAllLit();
    // HighlightSpeaker also dims the persons who are not speaking. The first call spared place 0
    // because it was all-lit; with that flag cleared, the same call dims it.
    Set().HighlightSpeaker();
    EXPECT_TRUE(Set().Get(0)->Has(Person::kDimmed));

    // The key goes to the persons at their places and into PersonReady as well.
    Set().SetColourKeyAll(5);
    EXPECT_EQ(Set().Get(0)->ColourKey(), 5);
    EXPECT_EQ(MtA::PersonReady::Instance()->ColourKey(), 5);

    Set().HideAll();
    EXPECT_FALSE(Set().AnyVisible());
    EXPECT_TRUE(Set().NoMonitorVisible());
    Set().ClearDrawLatch();
    EXPECT_EQ(Set().UpdateAndDrawPersons(&context), 4) << "nothing drawn";

    // The set's own reset, not the fixture's function of the same name: the person objects stay
    // and are emptied. Place 4 is the value of a person that stands nowhere.
    Set().ResetAll();
    EXPECT_EQ(Set().Get(0)->PersonId(), -1);
    EXPECT_EQ(Set().Get(0)->Place(), 4);
    EXPECT_EQ(Set().LastShown(0), -1);
    // 0x7C covers the five bits 0x04, 0x08, 0x10, 0x20 and 0x40. The active speaker flag was set
    // further up and lies outside them.
    EXPECT_EQ(Set().Get(1)->Flags() & 0x7C, 0);
    EXPECT_TRUE(Set().Get(1)->Has(Person::kActiveSpeaker)) << "flags outside 0x04 to 0x40 stay";
}

TEST_F(PersonTest, MapEventPersonFocusesTheSpeakerAndAPlacelessPersonIsAbandoned) {
    // A map view without models: the camera with its cursor shown at (0, 0). Pilot 80 has no squad and no cursor
    // row: its cell is (15, 15), with the cursor hidden while the camera scrolls over the cursor-move setting.
    ResetMapCellGrid(20, 20);
    SetOptionByte(OptionByte::CursorMove, 0);  // the camera scrolls
    // The projection, the camera and the view are built in this order before the line starts,
    // because the action looks for a shown map to scroll to the speaker. The 20 x 20 grid has room
    // for the cell (15, 15).
    CreateMapProjection(1);
    MapCameraCtrl& camera = CreateMapCamera(CreateMapViewState());
    mapview::GetMapViewObjects().exists = true;
    ShowMapView();
    ASSERT_TRUE(Set().SetSpeakerSlot(1, 80, 0, 1));
    int frames = 0;
    int hiddenFrames = 0;
    while (Set().ReadyStep() == Person::kUpdateRunning && frames < 100) {
        if (camera.cursorShown == 0) ++hiddenFrames;
        // The camera moves here and not in the action. Without this call the person would wait for
        // the end of the scroll until the limit of 100 is reached.
        UpdateMapCamera();
        ++frames;
    }
    EXPECT_LT(frames, 100);
    EXPECT_GT(hiddenFrames, 1) << "the action waits, the cursor hidden, while the camera scrolls";
    EXPECT_EQ(camera.framePreset, 3);
    EXPECT_EQ(camera.cursorShown, 1) << "the cursor the focus hid is shown again";
    // The map view and the speaker focus are not part of the fixture's ResetAll, so the test
    // undoes them itself.
    mapview::ReleaseMapView();
    mapview::GetMapViewObjects().hidden = true;
    ResetSpeakerFocus();

    // A person heading for no place has no portrait channel: its action ends before it is configured.
    Person& lost = *Set().GetOrCreate(PersonFactoryLike::kIncoming);
    ASSERT_TRUE(lost.SetPerson(7, 81, 0, 1, 1, 0));
    // Update is called on the person directly, so no swap takes place. The action finishes without
    // marking the person as pending, and a commit would have nothing to show.
    EXPECT_EQ(lost.Update(), Person::kUpdateRunning);
    EXPECT_EQ(lost.Update(), Person::kUpdateFinished);
    EXPECT_FALSE(lost.Has(Person::kPendingVisible));
}

// A line without a person code (person id -1) shows its text alone: no picture is requested, the action ends as
// for any person, and the place draws nothing, with or without an active bust pool.
TEST_F(PersonTest, APersonWithoutCodeCompletesWithoutAPicture) {
    // A person with a bust is shown first, so that the line without a code has something it could
    // wrongly take over.
    EXPECT_EQ(ShowLine(0, 10, 3, 1), 2);
    faces.Clear();
    EXPECT_EQ(ShowLine(0, -1, 0, 1), 2) << "done on the second frame, like a person with a picture";
    EXPECT_TRUE(faces.requests.empty()) << "nothing requested or polled";
    Person& none = *Set().Get(0);
    EXPECT_EQ(none.PersonId(), -1);
    EXPECT_TRUE(none.Has(Person::kVisible));
    EXPECT_EQ(none.GetFaceDraw(), Person::FaceDraw::kNone) << "the bust of the person before is not kept";
    const vela::mt::PersonDrawContext context;
    EXPECT_EQ(none.Draw(&context), 2);
    EXPECT_TRUE(faces.draws.empty());

    // An active pool has no entry for it either.
    MtA::PoolRawBustData* pool = MtA::PoolRawBustData::Instance();
    // Person 30 is registered just to make the pool active. A person missing from an active pool
    // normally waits at its request, and this line must not.
    ASSERT_TRUE(pool->RegisterBust(30, 1, 1, 1));
    pool->StartBustLoading();
    ASSERT_TRUE(MtA::PoolRawBustData::IsPoolActive());
    EXPECT_LT(ShowLine(1, -1, 0, 1), 20);
    EXPECT_TRUE(Set().Get(1)->Has(Person::kVisible));
}

TEST(PersonAdaptersTest, FrameIdsAndPortraitChannels) {
    struct Case {
        int32_t position, kind, flags;
        bool found;
        int32_t frame;
    };
    // Frame 0 is a valid result for kind 1 at positions 13 and 9 as well as the value written on
    // failure, so callers have to look at the return value to tell the two apart.
    const Case cases[] = {
        {3, 3, 0, false, 0}, {1, 4, 4, true, 5},  {0, 3, 0, true, 2},   {10, 3, 4, true, 6},  {7, 3, 0, true, 4},
        {13, 1, 4, true, 0}, {9, 1, 0, true, 0},  {0, 1, 0, false, 0},  {14, 5, 4, true, 9},  {0, 2, 0, false, 0},
        {15, 3, 0, false, 0}, {-1, 5, 0, false, 0}, {12, 4, 0, true, 1},
    };
    for (const Case& c : cases) {
        // Starting from -7, which is no expected frame, shows that the output is written on
        // failure too.
        int32_t out = -7;
        EXPECT_EQ(GetFrameId(c.position, out, c.kind, c.flags), c.found) << c.position << " " << c.kind;
        EXPECT_EQ(out, c.frame) << c.position << " " << c.kind;
    }
    const int32_t channels[] = {2, 3, 4, 6, 0};
    for (int32_t place = 0; place < 5; ++place) {
        int32_t out = -1;
        EXPECT_TRUE(GetPortraitChannel(place, out));
        EXPECT_EQ(out, channels[place]);
    }
    // Place 4 is found and has channel 0, while place 5 is not found and leaves 0 as well. Again
    // the return value makes the difference.
    int32_t out = 9;
    EXPECT_FALSE(GetPortraitChannel(5, out));
    EXPECT_EQ(out, 0);
    EXPECT_FALSE(GetPortraitChannel(-1, out));
}

TEST_F(PersonTest, BustPoolRegistersEachPairOnceAndLoadsInOrder) {
    MtA::PoolRawBustData& pool = *MtA::PoolRawBustData::Instance();
    EXPECT_FALSE(MtA::PoolRawBustData::IsPoolActive());
    EXPECT_FALSE(pool.RegisterBust(-1, 0, 0, 0));
    // 0x8000 is 32768, one more than a signed 16-bit number can hold.
    EXPECT_FALSE(pool.RegisterBust(5, 0x8000, 0, 0));
    EXPECT_FALSE(pool.RegisterBust(5, 0, 3, 0)) << "position 3 has no frame id for the pool";
    EXPECT_TRUE(pool.RegisterBust(5, 2, 0, 0));
    // The pair is person and face; the position is not part of it. A repeat counts as success but
    // keeps the first entry, so its frame id stays 2 from position 0.
    EXPECT_TRUE(pool.RegisterBust(5, 2, 1, 0)) << "the same pair again";
    EXPECT_EQ(pool.EntryPersonId(1), -1) << "registered once";
    EXPECT_EQ(pool.EntryFrameId(0), 2);
    EXPECT_TRUE(pool.RegisterBust(6, 2, 11, 4));
    EXPECT_EQ(pool.EntryFrameId(1), 7);
    // Entries 0 and 1 are taken, so the loop starts at 2 and fills the rest with different
    // persons, leaving no room for person 200.
    for (int32_t i = 2; i < MtA::PoolRawBustData::kEntryCount; ++i) EXPECT_TRUE(pool.RegisterBust(100 + i, 0, 2, 0));
    EXPECT_FALSE(pool.RegisterBust(200, 0, 2, 0)) << "full";
    EXPECT_FALSE(MtA::PoolRawBustData::IsPoolActive()) << "nothing requested yet";

    faces.answer = 1;  // loading
    // Starting requests the first entry and nothing more. The others are requested one after
    // another by StepBustLoading as those before them finish.
    pool.StartBustLoading();
    EXPECT_TRUE(MtA::PoolRawBustData::IsPoolActive());
    EXPECT_EQ(faces.Last().pilotId, 5);
    EXPECT_EQ(faces.Last().face, 2);
    EXPECT_FALSE(pool.StepBustLoading());
    EXPECT_EQ(faces.requests.size(), 2u);
    EXPECT_EQ(faces.Last().style, 2u) << "polled with the entry's frame id";
    faces.answer = 0;
    // One step does two things when a picture is ready: it closes entry 0 and requests entry 1,
    // which is the request seen below.
    EXPECT_FALSE(pool.StepBustLoading());
    EXPECT_EQ(faces.Last().pilotId, 6);
    EXPECT_EQ(faces.Last().style, 7u);
    // Nine steps close entries 1 to 9 and request 2 to 10 in turn, each returning false. The tenth
    // call closes entry 10 and returns true, ending the loop uncounted.
    int steps = 0;
    while (!pool.StepBustLoading() && steps < 20) ++steps;
    EXPECT_EQ(steps, 9) << "entries 2 to 10";
    EXPECT_TRUE(pool.StepBustLoading());
    EXPECT_NE(pool.FindBust(6, 2), nullptr);
    // Person and face must both match: person 6 is in the pool with face 2, but not with face 3.
    EXPECT_EQ(pool.FindBust(6, 3), nullptr);

    // A person whose picture is in the pool skips its own loading; one that is not waits at its request.
    faces.Clear();
    ASSERT_TRUE(Set().SetSpeakerSlot(0, 6, 2, 1));
    EXPECT_EQ(Set().ReadyStep(), Person::kUpdateRunning);
    EXPECT_EQ(Set().ReadyStep(), Person::kUpdateFinished);
    EXPECT_TRUE(faces.requests.empty()) << "nothing requested";
    ASSERT_TRUE(Set().SetSpeakerSlot(1, 7, 0, 1));
    // Person 7 is not registered. It keeps running although the scripted answer is ready, because
    // while the pool is active the person looks there for its picture.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Set().ReadyStep(), Person::kUpdateRunning);

    pool.ClearPool();
    EXPECT_FALSE(MtA::PoolRawBustData::IsPoolActive());
    EXPECT_EQ(pool.FindBust(6, 2), nullptr);
}

// Pictures that fail are not waited for: the loading passes over them to the entries after, each of which gets its
// handle, so that the persons find theirs.
TEST_F(PersonTest, BustPoolLoadingPassesOverPicturesThatFail) {
    MtA::PoolRawBustData& pool = *MtA::PoolRawBustData::Instance();
    for (int32_t person = 1; person <= 4; ++person) ASSERT_TRUE(pool.RegisterBust(person, 0, 2, 0));
    faces.answer = -1;
    // The pool becomes active even though its first request fails, since the entries after it
    // still have to be worked through.
    pool.StartBustLoading();  // person 1 refused at once
    ASSERT_TRUE(MtA::PoolRawBustData::IsPoolActive());
    faces.answer = 1;
    EXPECT_FALSE(pool.StepBustLoading()) << "person 1 passed over, person 2 requested and loading";
    // The cursor counts entries from 0, so 1 is the entry of person 2.
    EXPECT_EQ(pool.Cursor(), 1);
    EXPECT_EQ(faces.Last().pilotId, 2);
    faces.answer = -1;
    // A failure does not cost a step of its own: this one call moves past person 2 and goes on
    // through 3 and 4 to the end.
    EXPECT_TRUE(pool.StepBustLoading()) << "person 2 failed while polled, persons 3 and 4 refused: done";
    for (int32_t person = 1; person <= 4; ++person) EXPECT_NE(pool.FindBust(person, 0), nullptr) << person;
    // A failed picture still leaves a handle in its entry, so the person finds it and the line
    // does not run into the limit of 20 frames.
    EXPECT_LT(ShowLine(0, 4, 0, 1), 20);
    EXPECT_EQ(Set().Get(0)->PersonId(), 4);
}

TEST(PersonFaceDrawsTest, ForwardersPickTheDrawAndNeedTheirInputs) {
    testsupport::ScriptedFaceImages faces;
    vela::mt::PersonDrawRecord record;
    record.personId = 9;
    record.r = 0x10;
    record.g = 0x20;
    record.b = 0x30;
    constexpr uint32_t kBase = 0xFF302010u;
    // Any address will do here, as the plain draw just needs the pointer to be set.
    const int picture = 0;
    struct Case {
        void (*draw)(const vela::mt::PersonDrawRecord*, const void*);
        bool withRecord, withPicture;
        int draws;
        uint32_t tint;
    };
    // The plain draw needs both the record and the picture. The tinted one needs the record alone
    // and draws without a picture.
    const Case cases[] = {
        {&MtA::DrawMiscFacePicture, true, true, 1, faces.kWhite},
        {&MtA::DrawMiscFacePicture, true, false, 0, 0},  // no picture: nothing drawn
        {&MtA::DrawMiscFacePicture, false, true, 0, 0},
        {&MtA::DrawMiscFacePictureTinted, true, false, 1, kBase},
        {&MtA::DrawMiscFacePictureTinted, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        faces.Clear();
        c.draw(c.withRecord ? &record : nullptr, c.withPicture ? &picture : nullptr);
        ASSERT_EQ(static_cast<int>(faces.draws.size()), c.draws);
        if (c.draws == 1) {
            EXPECT_EQ(faces.draws[0].pilotId, 9);
            EXPECT_EQ(faces.draws[0].tint, c.tint);
            EXPECT_EQ(faces.tint, faces.kWhite) << "no status colour set: white again after a tinted draw";
        }
    }
    faces.Clear();
    MtA::DrawMiscMonitorFace(&record, false);
    MtA::DrawMiscMonitorFace(&record, true);
    MtA::DrawMiscMonitorFace3(&record);
    MtA::DrawMiscNothing(&record);
    MtA::DrawMiscMonitorFace(nullptr, true);
    // Five calls leave three draws: DrawMiscNothing adds none, and neither does the null record.
    // The flag of DrawMiscMonitorFace does not change the tint.
    ASSERT_EQ(faces.draws.size(), 3u);
    EXPECT_EQ(faces.draws[0].tint, faces.kWhite);
    EXPECT_EQ(faces.draws[1].tint, faces.kWhite);
    EXPECT_EQ(faces.draws[2].tint, kBase) << "the third monitor draw is tinted";
}

// A status colour set around a tinted draw comes back after it, and clearing it puts white back.
TEST(PersonFaceDrawsTest, TheStatusColourTintsDrawsUntilCleared) {
    testsupport::ScriptedFaceImages faces;
    vela::mt::PersonDrawRecord record;
    record.personId = 4;
    // Green and blue keep their zero defaults, so the record's own colour packs to 0xFF0000FF,
    // clearly different from the status colour below.
    record.r = 0xFF;
    SetStatusImageColour(static_cast<int32_t>(0xFF112233u));
    // Called directly, the plain draw accepts a null picture; the check for one belongs to
    // DrawMiscFacePicture.
    DrawFacePicture(record, nullptr);
    // The tinted draw uses the record's colour in place of the status colour and then restores it,
    // which the monitor draw after it shows.
    DrawFacePictureTinted(record, nullptr);
    DrawFaceMonitor1(record);
    ClearStatusImageColour();
    DrawFaceMonitor2(record);
    ASSERT_EQ(faces.draws.size(), 4u);
    EXPECT_EQ(faces.draws[0].tint, 0xFF112233u);
    EXPECT_EQ(faces.draws[1].tint, 0xFF0000FFu);
    EXPECT_EQ(faces.draws[2].tint, 0xFF112233u);
    EXPECT_EQ(faces.draws[3].tint, faces.kWhite);
}

TEST_F(PersonTest, StillPictureRequestsAreRefused) {
    MtA::PictureAtSDemo& picture = *MtA::PictureAtSDemo::Instance();
    // Even an ordinary-looking picture number with a positive second argument is refused, so no
    // still picture becomes active, and a step then answers 1 at once.
    EXPECT_FALSE(picture.StartStillPicture(3, 60));
    EXPECT_FALSE(picture.StartStillPicture(-1, 60));
    EXPECT_FALSE(picture.StartStillPicture(3, 0));
    EXPECT_FALSE(picture.IsActive());
    EXPECT_EQ(picture.StepStillPicture(), 1);
}

}  // namespace
