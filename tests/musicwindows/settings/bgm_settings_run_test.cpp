// The BGM settings as the intermission reaches them, played with scripted keys on the demo master data, the demo BGM
// table and the demo's English system texts: the system window's sound page opens the BGM target list, a unit's row
// its theme window, a row there the chooser; a built-in BGM chosen for the main theme lands in the theme slot that
// two robots share, leaving the list saves "BGMDATA.BIN" with it, the system window ends through the intermission's
// save, and loading "BGMDATA.BIN" brings the choice back. On the same units: the row of a unit aboard the carrier.
#include "musicwindows/settings/bgm_target_list.h"

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "app/settings/game_options.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/text_block_writer.h"
#include "data/coordinator.h"
#include "data/progress_display.h"
#include "data/squads/tag_dun.h"
#include "draw2d/screen_fade.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_programs.h"
#include "intermission/settings/settings_window.h"
#include "ui/providers/bgm_requests.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "musicwindows/chooser/custom_bgm_select.h"
#include "musicwindows/settings/unit_theme_window.h"
#include "save/images/save_images.h"
#include "ui/providers/save_operations.h"
#include "script/script_music.h"
#include "support/bgm_table_fixture.h"
#include "support/save_slots.h"
#include "support/scene_texts.h"
#include "support/scripted_services.h"
#include "support/skin_source_fixture.h"
#include "support/world_fixture.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "data/providers/sys_text.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"
#include "unitdev/records/records_input.h"
#include "musicwindows/chooser/custom_bgm_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

using recordstest::ClearInput;
using recordstest::Press;
using namespace dialoginput;

// The theme slot robots 26 and 46 share, and the BGM of the chooser's row above 46 (the same work: BGMs 45 to 47).
constexpr int32_t kSharedThemeSlot = contentkit::kDemoSharedTheme + 1;
constexpr int32_t kDefaultInSharedSlot = 46;
constexpr int32_t kChosenBgm = 45;

class BgmSettingsRunTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::InstallScriptedServices();
        testsupport::UseEmptySaveStorage();
        ResetGameOptions();
        InitUITaskSystem();
        RegisterSettingsTaskClasses();
        RegisterBgmSettingsTaskClasses();
        RegisterCustomBgmTaskClasses();
        GetGameProgress() = GameProgress{};
        GetSystemProgress() = SystemProgress{};
        ResetScriptMusicState();
        SetCursorMemoryOption(0);
        GetBgmTargetListMemory() = {};
        UseDemoEnglishTexts();
        ASSERT_TRUE(testsupport::UseDemoBgmTable());
        ResetBgmSettings();
        for (const contentkit::DemoRosterUnit& member : contentkit::kDemoBgmRoster) {
            units.push_back(world.RegisterRosterUnit(member.robotId, member.pilotId, member.crewFlags));
            ASSERT_NE(units.back(), nullptr);
        }
        ClearInput();
    }
    void TearDown() override {
        GetAuxTaskMng().CloseAll();
        GetAuxTaskMng().Reset();
        custombgmtest::ForgetCustomBgmTaskClasses();
        testsupport::FinishSaveOperationForTest();
        GetMainSysTextDictionary().Clear(true);
        GetSystemProgress() = SystemProgress{};
        GetBgmTargetListMemory() = {};
        ClearBgmTable();
        ResetBgmSettings();
        ResetGameOptions();
        StopScreenFade();
        ClearInput();
        SetMainSequenceServices(DefaultMainSequenceServices());
    }

    static void UseDemoEnglishTexts() {
        const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
        std::vector<contentkit::TextBlockEntry> entries;
        std::string error;
        ASSERT_TRUE(contentkit::ReadTextSourceFile(
            std::string(source != nullptr ? source : ".") + "/content/demo/systext/EN/main.txt", entries, error))
            << error;
        testsupport::SetSystemTexts(entries);
    }

    // One frame of the intermission's options (the sound manager is not started: it is always idle).
    static void Frame(int key = -1) {
        if (key >= 0) Press(key);
        StepIntermissionOptions();
        ClearInput();
    }
    // Empty frames until `done` holds; false after 120.
    template <typename Done>
    static bool FramesUntil(Done done) {
        for (int n = 0; n < 120; ++n) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    template <typename T>
    static T* Task(int kind) {
        return dynamic_cast<T*>(GetAuxTaskMng().FindTaskByKind(kind));
    }
    // A window able to take keys: open, its first frame behind it, neither suspended nor closing.
    template <typename T>
    static T* Awake(int kind) {
        T* task = nullptr;
        FramesUntil([&] {
            task = Task<T>(kind);
            return task != nullptr && (task->stateFlags & (kTaskSuspended | kTaskCloseRequest)) == 0;
        });
        if (task != nullptr) Frame();
        return task;
    }
    const RobotDefinition* const* Robot(int n) const { return &units[static_cast<std::size_t>(n)]->robot->definition; }

    testsupport::World world;
    std::vector<vela::mt::Coordinator*> units;
};

TEST_F(BgmSettingsRunTest, AThemeChosenInTheIntermissionIsSavedThenLoadedBack) {
    ApplyDefaultRobotBgm();  // what a new game finds
    ASSERT_EQ(GetRobotThemeSlot(Robot(0)), kSharedThemeSlot);
    ASSERT_EQ(GetRobotThemeSlot(Robot(1)), kSharedThemeSlot);
    ASSERT_EQ(GetRobotThemeBgmId(Robot(0)), kDefaultInSharedSlot);
    const int32_t carrierTheme = GetRobotThemeBgmId(Robot(2));

    // The system window: Right to the sound page, Ok into it, Down past the separator to the BGM target list.
    ASSERT_TRUE(OpenIntermissionSystemSettings());
    auto* system = Awake<KZT_UIT_SystemWindow_Map>(kSystemWindowMapTask);
    ASSERT_NE(system, nullptr);
    Frame(kRight);
    Frame(kOk);
    ASSERT_EQ(system->page, 1);
    for (int i = 0; i < 5; ++i) Frame(kDown);
    ASSERT_EQ(system->rows[1], 6);
    Frame(kOk);

    // The list: the reset-all row, the whole-team row and the three units; Down to the first robot of the pair.
    auto* list = Awake<KZT_UIT_BGMTargetList>(kBgmTargetListKind);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->InIntermission());
    ASSERT_EQ(list->cursor.itemCount, 5);
    int32_t row = 2;
    while (row < 5 && list->UnitAtRow(row) != units[0]) ++row;
    ASSERT_LT(row, 5);
    for (int i = 0; i < row; ++i) Frame(kDown);
    Frame(kOk);

    // The theme window: the main theme and the robot's two weapons. The chooser of the first weapon carries its name.
    auto* theme = Awake<KZT_UIT_RobotBGMSelect>(kUnitThemeWindowKind);
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->unit, units[0]);
    EXPECT_EQ(theme->rowCount, 3);
    Frame(kDown);
    Frame(kOk);
    auto* chooser = Awake<KZT_UIT_CustomBGMSelect>(kCustomBgmSelectKind);
    ASSERT_NE(chooser, nullptr);
    EXPECT_STREQ(chooser->targetTitle, "Machine Gun");
    Frame(kCancel);
    ASSERT_TRUE(FramesUntil([] { return Task<KZT_UIT_CustomBGMSelect>(kCustomBgmSelectKind) == nullptr; }));
    EXPECT_EQ(theme->changed, 0) << "Cancel chose nothing";

    // The main theme's chooser opens on the slot's BGM; the row above it is chosen.
    ASSERT_EQ(Awake<KZT_UIT_RobotBGMSelect>(kUnitThemeWindowKind), theme);
    Frame(kUp);
    Frame(kOk);
    chooser = Awake<KZT_UIT_CustomBGMSelect>(kCustomBgmSelectKind);
    ASSERT_NE(chooser, nullptr);
    EXPECT_STREQ(chooser->targetTitle, "Main theme");
    ASSERT_NE(chooser->CursorRow(), nullptr);
    EXPECT_EQ(chooser->CursorRow()->value, kDefaultInSharedSlot);
    Frame(kUp);
    Frame(kOk);
    ASSERT_TRUE(FramesUntil([] { return Task<KZT_UIT_CustomBGMSelect>(kCustomBgmSelectKind) == nullptr; }));
    EXPECT_EQ(theme->changed, 1);
    EXPECT_EQ(GetRobotThemeBgmId(Robot(0)), kChosenBgm);
    EXPECT_EQ(GetRobotThemeBgmId(Robot(1)), kChosenBgm) << "the robot sharing the theme plays it too";
    EXPECT_EQ(GetRobotThemeBgmId(Robot(2)), carrierTheme);

    // Leaving the theme window, then the list: the changed report, then the music data saved by the system window.
    ASSERT_EQ(Awake<KZT_UIT_RobotBGMSelect>(kUnitThemeWindowKind), theme);
    Frame(kCancel);
    ASSERT_EQ(Awake<KZT_UIT_BGMTargetList>(kBgmTargetListKind), list);
    EXPECT_EQ(list->UnitAtRow(list->cursor.Index()), units[0]) << "back on the unit the theme window showed";
    EXPECT_EQ(list->changed, 1);
    Frame(kCancel);
    KZT_UIT_ReportDialog* report = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (report = Task<KZT_UIT_ReportDialog>(kReportDialogTask)) != nullptr; }));
    EXPECT_STREQ(report->text.lines[0], "The BGM settings were changed.");
    ASSERT_TRUE(FramesUntil([] {
        Press(kAnyInput);
        return Task<KZT_UIT_BGMTargetList>(kBgmTargetListKind) == nullptr;
    }));
    ClearInput();
    EXPECT_EQ(system->changed, 1);
    ASSERT_TRUE(FramesUntil([] { return IsSaveOperationRunning(); }));
    ASSERT_EQ(testsupport::FinishSaveOperationForTest(), 1);

    // The saved BGM block holds the chosen BGM in the shared slot.
    std::vector<uint8_t> file = testsupport::ReadSaveSlotFile("", "BGMDATA.BIN");
    ASSERT_EQ(file.size(), kBgmDataImageSize);
    const auto ids = ReadImageSection(std::span<uint8_t>(file), kBgmDataLayout, kBgmSlotIds);
    ASSERT_TRUE(ids.has_value());
    int16_t saved = 0;
    std::memcpy(&saved, ids->data() + 2 * kSharedThemeSlot, sizeof saved);
    EXPECT_EQ(saved, kChosenBgm);

    // The system window ends through its change report and the intermission's save.
    Frame(kCancel);  // back to the page selection
    Frame(kCancel);
    ASSERT_TRUE(FramesUntil([] {
        Press(kAnyInput);
        return IsSaveOperationRunning() || GetAuxTaskMng().GetTaskCount() == 0;
    }));
    ClearInput();
    EXPECT_EQ(testsupport::FinishSaveOperationForTest(), 1);
    EXPECT_TRUE(FramesUntil([] { return GetAuxTaskMng().GetTaskCount() == 0; }));
    EXPECT_FALSE(testsupport::ReadSaveSlotFile("AUTOSAVE", "STAGE.BIN").empty());

    // A later start: the defaults, then the saved block loaded over them.
    ResetBgmSettings();
    ApplyDefaultRobotBgm();
    ASSERT_EQ(GetRobotThemeBgmId(Robot(0)), kDefaultInSharedSlot);
    ASSERT_NE(StartSaveOperation(kSaveOpLoadBgmData), 0);
    ASSERT_EQ(testsupport::FinishSaveOperationForTest(), 1);
    EXPECT_EQ(GetRobotThemeBgmId(Robot(0)), kChosenBgm);
    EXPECT_EQ(GetRobotThemeBgmId(Robot(1)), kChosenBgm);
    EXPECT_EQ(GetRobotThemeBgmId(Robot(2)), carrierTheme);
}

// The target list's unit rows on the demo units: probes in the row's three unit sub-parts (21/0 the unit, 21/1 its
// robot id, 21/2 its carrier's robot id) note the data each is handed and whether it is drawn pulsed.
struct UnitSubPartDraw {
    uint16_t element;
    const void* data;
    bool pulsed;
};
std::vector<UnitSubPartDraw>& UnitSubPartDraws() {
    static std::vector<UnitSubPartDraw> draws;
    return draws;
}
void UnitSubPartProbe(KZT_Skin&, SkinRecord part, DrawParam* param) {
    UnitSubPartDraws().push_back(
        {skinfmt::Read<uint16_t>(part, 10), param->userData, (param->flags & drawflag::kAlpha) != 0});
}

constexpr char kUnitRowSkin[] = R"(
design 1920 1080
program ROW_UNIT id=36 param=0
end
program ROW_ROBOT id=36 param=1
end
program ROW_CARRIER id=36 param=2
end
group UNIT_ROWS
  sub 0 0 program ROW_UNIT
  sub 0 0 program ROW_ROBOT
  sub 0 0 program ROW_CARRIER
end
named KZFK_List_Sys_BGM_Target
  sub 0 0 group UNIT_ROWS callback=1
end
)";

// The pair's second robot in a squad aboard the carrier (the carrier's squad of the same side, its key 0): its row
// shows the carrier; the carrier's own row and the unit in no squad show none.
TEST_F(BgmSettingsRunTest, AUnitAboardTheCarrierShowsTheCarrierInItsRow) {
    rask::mt::TagDun* carrierSquad = world.PutInSquad(units[2], 1, 1);
    rask::mt::TagDun* aboard = world.PutInSquad(units[1], 1, 2);
    ASSERT_NE(carrierSquad, nullptr);
    ASSERT_NE(aboard, nullptr);
    ASSERT_EQ(units[2]->robot->definition->carrierKey, 0);
    aboard->State().carrierLink = 0;
    aboard->State().side = carrierSquad->State().side;

    const SkinProgram saved = GetSkinProgram(36);
    RegisterSkinProgram(36, &UnitSubPartProbe);
    std::string error;
    ASSERT_TRUE(testsupport::UseSkinSource(kUnitRowSkin, error)) << error;
    int32_t word = kBgmOpenInIntermission;
    auto* list = dynamic_cast<KZT_UIT_BGMTargetList*>(OpenUITask(GetAuxTaskMng(), kBgmTargetListKind, &word, nullptr));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->cursor.itemCount, 5);
    UnitSubPartDraws().clear();
    DrawParam param;
    InitDrawParam(param);
    param.userData = static_cast<KZT_UIT_SF_ListWindow*>(list);
    GetSystemSkin()->DrawPartByName("KZFK_List_Sys_BGM_Target", &param, list->definition->callbacks);

    std::vector<const void*> carriers;
    int rows = 0;
    for (const UnitSubPartDraw& draw : UnitSubPartDraws()) {
        rows += draw.element == 0 ? 1 : 0;
        if (draw.element != 2) continue;
        carriers.push_back(draw.data);
        EXPECT_TRUE(draw.pulsed);
    }
    EXPECT_EQ(rows, 3) << "one unit sub-part a unit row";
    EXPECT_EQ(carriers, std::vector<const void*>{skinprog::WordData(contentkit::kDemoCarrierRobotId)});
    RegisterSkinProgram(36, saved);
    InitSkinManager();
    GetSkinManager()->Unload();
}

}  // namespace
