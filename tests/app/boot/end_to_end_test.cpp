// The game program itself, started headless on the demo content set: start-up in order, the way to the title
// screen, a second instance refused, a clean end on the desktop's quit request, and, with scripted key presses, the
// language question of a traditional-Chinese variant at boot and the quit confirmation asked from the title. Also the demo set's start-up
// images and tables, read as the game reads them.
#include "draw2d/providers/boot_logo.h"
#include "app/flow/consent_screen.h"
#include "app/flow/game_language.h"
#include "app/flow/main_sequence.h"
#include "app/flow/title_screen.h"
#include "app/progress/game_progress.h"
#include "base/exe_paths.h"
#include "app/files/file_loader.h"
#include "app/boot/game_main.h"
#include "base/memory.h"
#include "app/files/pack_entry_table.h"
#include "app/files/unpack_lz.h"
#include "app/settings/game_options.h"
#include "app/settings/profile_file.h"
#include "contentkit/consent_content.h"
#include "contentkit/folder_case.h"
#include "contentkit/startup_content.h"
#include "draw2d/effect/effect_package.h"
#include "draw2d/effect/effect_slots.h"
#include "graphics/model/collada_loader.h"
#include "draw2d/texture_group.h"
#include "graphics/core/image_reader.h"
#include "map/pieces/map_piece_data.h"
#include "ui/key_help.h"
#include "data/providers/sys_text.h"
#include "ui/ui_tasks.h"
#include "draw2d/skin/skin.h"
#include "draw2d/glib.h"
#include "draw2d/text/glyph_atlas.h"
#include "support/child_process.h"
#include "support/data_folder.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <chrono>
#include <sys/wait.h>
#include <vector>

namespace {

using testsupport::ChildProcess;

// Limits for a game that hangs, not for a slow one: under the sanitizers, on a loaded one- or two-core machine, a
// phase of the software-rendered boot can take well over a minute.
constexpr int kStartUpTimeoutMs = 240'000;
constexpr int kTitleTimeoutMs = 240'000;
// The demo set built again: tens of megabytes, some minutes on a loaded machine (the entry's limit is ten).
constexpr int kBuildTimeoutMs = 540'000;

class EndToEndTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<testsupport::TempDir>();
        // The game keeps its settings and crash reports beside its executable: a copy here keeps the build tree clean.
        std::error_code ec;
        std::filesystem::copy_file(DUN_GAME_EXECUTABLE, *folder_ / "dun", ec);
        copyError_ = ec.message();
        copied_ = !ec && WriteSmallScreenOptions();
        if (!ec && !copied_) copyError_ = "the settings file could not be written";
    }
    static void TearDownTestSuite() { folder_.reset(); }

    // The headless display lists no mode the game can use, so the client size of a borderless window, and with it
    // the frame buffer and every off-screen target, keeps the size the settings give (with none, the window's
    // smallest, 800 x 600). The boot draws about a thousand frames in software: at 160 x 90 they show the same
    // logos and effects (the probes read points placed relative to the target) in much less time.
    static bool WriteSmallScreenOptions() {
        const std::string options = *folder_ / kGameOptionsFileName;
        return WriteProfileValue(options, "SCREEN", "type", "1") &&
               WriteProfileValue(options, "WINDOW", "windowW", "160") &&
               WriteProfileValue(options, "WINDOW", "windowH", "90");
    }

    // The demo content set, made by the build.
    static std::string DataDir() { return DUN_DEMO_DATA_DIR; }

    static std::vector<std::string> GameEnvironment() {
        return {"SDL_VIDEODRIVER=offscreen",
                "SDL_AUDIODRIVER=dummy",
                "DUN_DATA_DIR=" + DataDir(),
                "DUN_DEBUG_LOG=1",
                "DUN_FRAME_PACING=0",  // game logic counts frames: the boot plays the same, only faster
                "DUN_LANGUAGE=english",
                "XDG_RUNTIME_DIR=" + (*folder_ / "run"),
                "XDG_DATA_HOME=" + (*folder_ / "home")};
    }

    static std::unique_ptr<testsupport::TempDir> folder_;
    static bool copied_;
    static std::string copyError_;
};

std::unique_ptr<testsupport::TempDir> EndToEndTest::folder_;
bool EndToEndTest::copied_ = false;
std::string EndToEndTest::copyError_;

// What follows <prefix> on the lines that start with it, in order.
std::vector<std::string> LinesWithPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    }
    return out;
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST_F(EndToEndTest, StartsUpInOrderReachesTheTitleAndQuitsCleanly) {
    ASSERT_TRUE(copied_) << copyError_;
    const std::string game = *folder_ / "dun";
    std::filesystem::create_directories(*folder_ / "run");

    // A key file that does not exist is told once, and the game goes on without scripted keys.
    std::vector<std::string> firstEnvironment = GameEnvironment();
    const std::string noKeys = *folder_ / "no-such-keys.txt";
    firstEnvironment.push_back("DUN_INPUT_FILE=" + noKeys);
    ChildProcess first;
    ASSERT_TRUE(first.Start(game, firstEnvironment));
    std::vector<std::string> lines;
    ASSERT_TRUE(first.ReadUntil("MAIN SEQUENCE STATE 28 ", lines, kStartUpTimeoutMs))
        << (lines.empty() ? std::string("no output") : lines.back());

    // A second instance stops at the start of its platform start-up, before it opens a display, a sound device or
    // a GL context: with drivers that do not exist it still ends with the instance message.
    std::vector<std::string> secondEnvironment = GameEnvironment();
    for (std::string& variable : secondEnvironment) {
        if (variable.rfind("SDL_VIDEODRIVER=", 0) == 0) variable = "SDL_VIDEODRIVER=no-such-driver";
        if (variable.rfind("SDL_AUDIODRIVER=", 0) == 0) variable = "SDL_AUDIODRIVER=no-such-driver";
    }
    ChildProcess second;
    ASSERT_TRUE(second.Start(game, secondEnvironment));
    std::vector<std::string> secondLines;
    EXPECT_TRUE(second.ReadToEnd(secondLines, kStartUpTimeoutMs));
    const int secondStatus = second.Wait();
    ASSERT_TRUE(WIFEXITED(secondStatus));
    EXPECT_EQ(WEXITSTATUS(secondStatus), 1);
    EXPECT_TRUE(Contains(secondLines, kAnotherInstanceMessage));
    EXPECT_TRUE(Contains(secondLines, "START UP 3 StartUpPlatform"));
    EXPECT_FALSE(Contains(secondLines, "START UP 4 "));

    ASSERT_TRUE(first.ReadUntil("MAIN SEQUENCE STATE 37 ", lines, kTitleTimeoutMs))
        << (lines.empty() ? std::string("no output") : lines.back());
    // The demo set holds every entry the start-up and the title read: no data file was told unusable.
    for (const std::string& line : lines) EXPECT_EQ(line.find("going on without it"), std::string::npos) << line;
    // The logos were drawn by the 2D layer: the centre of each one's first held frame is not black.
    const std::vector<std::string> logoPixels = LinesWithPrefix(lines, "BOOT LOGO ");
    EXPECT_FALSE(logoPixels.empty());
    for (const std::string& probe : logoPixels) {
        EXPECT_EQ(probe.find("PIXEL 0 0 0"), std::string::npos) << probe;
    }
    // The title's effects play: a frame read back shows the logo band (dark blue) and its gold line.
    ASSERT_TRUE(first.ReadUntil("TITLE EFFECT LINE PIXEL ", lines, kTitleTimeoutMs))
        << (lines.empty() ? std::string("no output") : lines.back());
    const auto probe = [&](const std::string& name) {
        const std::vector<std::string> found = LinesWithPrefix(lines, "TITLE EFFECT " + name + " PIXEL ");
        std::array<int, 3> rgb{};
        if (!found.empty()) std::sscanf(found.back().c_str(), "%d %d %d", &rgb[0], &rgb[1], &rgb[2]);
        return rgb;
    };
    const std::array<int, 3> band = probe("BAND");
    const std::array<int, 3> line = probe("LINE");
    EXPECT_GT(band[2], band[0] + 30) << band[0] << " " << band[1] << " " << band[2];
    EXPECT_GT(line[0], line[2] + 60) << line[0] << " " << line[1] << " " << line[2];
    EXPECT_GT(line[0], 150);
    // The quit request of the desktop (SIGTERM) ends the game in its next frame with exit code 0.
    first.Signal(SIGTERM);
    EXPECT_TRUE(first.ReadToEnd(lines, kStartUpTimeoutMs));
    const int status = first.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::vector<std::string> steps = {
        "1 CommandLine",
        "2 Language",
        "3 StartUpPlatform",
        "4 ClearThreadRegistry",
        "5 SelectLanguageFromSteam",
        "6 StoreAppliedLanguage",
        "7 LoadBgmBank",
        "8 LoadBgmTable",
        "9 LoadEffectArchive",
        "10 StartIntermissionBackgroundEffect",
        "11 AllocMapViewBuffer",
        "12 InitUILayer",
        "13 InitUITaskSystem",
        "14 InitBattleAndMapRules",
        "15 PrepareSoundSelectDefaults",
        "16 InitSystemProgress",
        "17 ResetGameProgress",
        "18 ResetGameFlowServices",
        "19 GameManager",
        "20 SelectProtagonist",
        "21 InterfaceMusicLib",
        "22 ResetBattleAnimationBase",
        "23 InitImResources",
        "24 BuildPlayerTagsForward",
        "25 ResetSoftResetForStart",
        "26 LoadDefaultSeBankAndWait",
        "27 ResetBgmSettings",
        "28 SetupGlyphAtlases",
        "29 LoadLanguageImages",
        "30 SetDisplayScale",
        "31 StartClock",
    };
    EXPECT_EQ(LinesWithPrefix(lines, "START UP "), steps);
    EXPECT_EQ(LinesWithPrefix(lines, "DUN_INPUT_FILE="),
              std::vector<std::string>{noKeys + " names no file that can be read: no scripted key presses."});
    // The boot, state by state with the frame it is reached in: the music interface's check, platform check,
    // save-data check, language, boot logos, the newest save's look-up, the title. With no input the logos take their full frame counts.
    // The save check's four reads and the look-up run on worker threads: each read takes a start frame and at least
    // one poll, the look-up at least one poll. The four logos after the first (shown only in Japanese) are each faded
    // in over 60 frames, held for 120 and faded out over 60, and the screen fade takes a frame to report each fade
    // done; closing takes 4 more: 972 frames from the logos' start.
    const std::vector<std::string> boot = {"1", "13", "2", "3", "7", "8", "28", "29", "35", "34", "37"};
    std::vector<std::string> states = LinesWithPrefix(lines, "MAIN SEQUENCE STATE ");
    ASSERT_GE(states.size(), boot.size());
    states.resize(boot.size());
    std::vector<std::string> reached;
    std::vector<long> frames;
    for (const std::string& line : states) {
        const std::size_t mark = line.find(" FRAME ");
        ASSERT_NE(mark, std::string::npos) << line;
        reached.push_back(line.substr(0, mark));
        frames.push_back(std::stol(line.substr(mark + 7)));
    }
    EXPECT_EQ(reached, boot);
    EXPECT_EQ(frames[0], 1);
    EXPECT_EQ(frames[1], 4) << "the music interface's boot check reports ready on its third step";
    EXPECT_EQ(frames[2], 5);
    EXPECT_EQ(frames[3], 6);
    EXPECT_GE(frames[4] - frames[3], 8) << "the save check";
    EXPECT_EQ(frames[5], frames[4] + 1);
    EXPECT_EQ(frames[6], frames[5] + 1);
    EXPECT_EQ(frames[7], frames[6] + 1);
    EXPECT_EQ(frames[8], frames[7] + 972) << "the logos";
    EXPECT_EQ(frames[9], frames[8] + 1);
    EXPECT_GE(frames[10], frames[9] + 1) << "the look-up";
    EXPECT_FALSE(Contains(lines, "ERROR"));
}

// Key presses for the game: each line appended to the file is one key (DUN_INPUT_FILE).
class KeyScript {
public:
    explicit KeyScript(std::filesystem::path path) : path_(std::move(path)) { std::ofstream(path_).flush(); }
    void Press(const std::string& key) const {
        std::ofstream out(path_, std::ios::app);
        out << key << '\n';
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// From the title's first screen to its menu (state 4).
bool OpenTitleMenu(testsupport::ChildProcess& game, const KeyScript& keys, std::vector<std::string>& lines) {
    // Any key opens the menu once its opening has played far enough, and "Ok" accepts the consent screen once it
    // takes input; earlier presses are ignored. Keys go only while the title waits in those states. The title's
    // pixel probes ("TITLE EFFECT ...") come between its state lines and say nothing of the state.
    // The consent screen is accepted only once its page has been drawn ("CONSENT PAGE PIXELS <dark> <light>" along
    // its first line of text), which must show ink on paper.
    std::string menu;
    bool pageDrawn = false;
    bool accepted = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTitleTimeoutMs);
    while (menu != "TITLE MENU 4" && std::chrono::steady_clock::now() < deadline) {
        std::vector<std::string> seen;
        const bool changed =
            game.ReadUntil("TITLE ", seen, 300) && seen.back().rfind("TITLE EFFECT ", 0) == std::string::npos;
        lines.insert(lines.end(), seen.begin(), seen.end());
        for (const std::string& line : LinesWithPrefix(seen, "CONSENT PAGE PIXELS ")) {
            int dark = 0;
            int light = 0;
            EXPECT_EQ(std::sscanf(line.c_str(), "%d %d", &dark, &light), 2) << line;
            EXPECT_GT(dark, 0) << line;
            EXPECT_GT(light, 0) << line;
            pageDrawn = true;
        }
        if (changed) menu = seen.back();
        if (menu == "TITLE CONSENT INPUT") {
            // "Ok" once: a second one would reach the menu and decide.
            if (pageDrawn && !accepted) keys.Press("Return");
            accepted = accepted || pageDrawn;
        } else if (!changed && menu == "TITLE MENU 1") {
            keys.Press("Space");  // "Start" does nothing on the consent screen and in the menu
        }
    }
    if (menu != "TITLE MENU 4") {
        ADD_FAILURE() << "the title menu did not open; last: " << menu;
        return false;
    }
    return true;
}

// The game's last lines but the title's pixel probes, for a failure message.
std::string LastLines(const std::vector<std::string>& lines, std::size_t count) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (line.rfind("TITLE EFFECT ", 0) != 0) kept.push_back(line);
    }
    std::string last;
    for (std::size_t i = kept.size() > count ? kept.size() - count : 0; i < kept.size(); ++i) last += kept[i] + "\n";
    return last;
}

// From the title's first screen to its menu, then to the quit item (one to the left of the first item in the
// six-item layout, two in the seven-item layout of the Chinese variants, whose last item is the language) and into
// the quit confirmation (main state 78). The menu stays while the title's BGM plays: a menu that goes over to the
// attract demo (state 7) fails.
bool ChooseQuitFromTitle(testsupport::ChildProcess& game, const KeyScript& keys, std::vector<std::string>& lines,
                         int stepsLeft) {
    if (!OpenTitleMenu(game, keys, lines)) return false;
    for (int step = 0; step < stepsLeft; ++step) {
        keys.Press("Left");
        EXPECT_TRUE(game.ReadUntil("TITLE MENU ", lines, kTitleTimeoutMs));
        if (lines.back() != "TITLE MENU 6") {
            ADD_FAILURE() << "the menu did not move to the previous item; " << lines.back();
            return false;
        }
        EXPECT_TRUE(game.ReadUntil("TITLE MENU 4", lines, kTitleTimeoutMs));
    }
    keys.Press("Return");
    if (!game.ReadUntil("MAIN SEQUENCE STATE 78 ", lines, kTitleTimeoutMs)) {
        std::string last;
        for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) last += lines[i] + "\n";
        ADD_FAILURE() << "the quit confirmation did not open; the game's last lines:\n" << last;
        return false;
    }
    return true;
}

// The library's sound select, by keys from the title: the third item to the right of the first is the library, its
// fifth row the sound select. Ok plays the first track of the list; Cancel leaves the screen, which ends once its
// effects are idle and the track has stopped, with no music of its own to resume, and the title's library takes input
// again; Cancel there goes back to the title's menu.
TEST_F(EndToEndTest, TheSoundSelectOfTheLibraryPlaysATrackAndLeaves) {
    ASSERT_TRUE(copied_) << copyError_;
    const std::string game = *folder_ / "dun";
    std::filesystem::create_directories(*folder_ / "run");
    const KeyScript keys(*folder_ / "keys.txt");
    std::vector<std::string> environment = GameEnvironment();
    environment.push_back("DUN_INPUT_FILE=" + keys.Path().string());
    ChildProcess process;
    ASSERT_TRUE(process.Start(game, environment));
    std::vector<std::string> lines;
    ASSERT_TRUE(process.ReadUntil("MAIN SEQUENCE STATE 37 ", lines, kStartUpTimeoutMs)) << LastLines(lines, 20);
    ASSERT_TRUE(OpenTitleMenu(process, keys, lines));
    for (int step = 0; step < kTitleLibrary; ++step) {
        keys.Press("Right");
        ASSERT_TRUE(process.ReadUntil("TITLE MENU 5", lines, kTitleTimeoutMs)) << LastLines(lines, 20);
        ASSERT_TRUE(process.ReadUntil("TITLE MENU 4", lines, kTitleTimeoutMs)) << LastLines(lines, 20);
    }
    keys.Press("Return");
    ASSERT_TRUE(process.ReadUntil("TITLE MENU 10", lines, kTitleTimeoutMs)) << LastLines(lines, 20);
    for (int row = 0; row < 4; ++row) keys.Press("Down");
    keys.Press("Return");
    ASSERT_TRUE(process.ReadUntil("SOUND SELECT OPEN ", lines, kTitleTimeoutMs)) << LastLines(lines, 20);
    EXPECT_NE(lines.back(), "SOUND SELECT OPEN 0") << "the demo's list offers tracks";
    ASSERT_TRUE(process.ReadUntil("SOUND SELECT INPUT", lines, kTitleTimeoutMs)) << LastLines(lines, 20);
    keys.Press("Return");
    ASSERT_TRUE(process.ReadUntil("SOUND SELECT PLAY ", lines, kTitleTimeoutMs)) << LastLines(lines, 20);
    // Input waits while the play request is pending.
    ASSERT_TRUE(process.ReadUntil("SOUND SELECT INPUT", lines, kTitleTimeoutMs)) << LastLines(lines, 20);
    keys.Press("Escape");
    for (const char* line : {"SOUND SELECT STATE 4", "SOUND SELECT STATE 5", "SOUND SELECT END", "TITLE MENU 10"}) {
        ASSERT_TRUE(process.ReadUntil(line, lines, kTitleTimeoutMs)) << line << "\n" << LastLines(lines, 20);
        // Opened from the title, the screen has no music to go back to: it ends once the track has stopped.
        if (std::string(line) == "SOUND SELECT END") {
            EXPECT_EQ(lines.back(), "SOUND SELECT END STOPPED RESUMES -1");
        }
    }
    keys.Press("Escape");
    ASSERT_TRUE(process.ReadUntil("TITLE MENU 4", lines, kTitleTimeoutMs)) << LastLines(lines, 20);
    process.Signal(SIGTERM);
    EXPECT_TRUE(process.ReadToEnd(lines, kStartUpTimeoutMs));
    const int status = process.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << LastLines(lines, 30);
    EXPECT_FALSE(Contains(lines, "ERROR")) << LastLines(lines, 30);
}

// This run plays a traditional-Chinese variant: the first boot asks which one, and the answer is given by keys.
// Left idle on the title, the game plays the demo battles of demo set 0 (states 72 to 74), all three of them, and
// goes back to the boot logos (76, then 28); the desktop's quit request then ends it cleanly.
TEST_F(EndToEndTest, TheTitleLeftIdlePlaysTheDemoBattlesAndReturnsToTheLogos) {
    ASSERT_TRUE(copied_) << copyError_;
    const std::string game = *folder_ / "dun";
    std::filesystem::create_directories(*folder_ / "run");
    ChildProcess child;
    ASSERT_TRUE(child.Start(game, GameEnvironment()));
    std::vector<std::string> lines;
    for (const char* state : {"37", "72", "73", "74", "76"}) {
        ASSERT_TRUE(child.ReadUntil(std::string("MAIN SEQUENCE STATE ") + state + " ", lines, kTitleTimeoutMs))
            << state << ": " << (lines.empty() ? std::string("no output") : lines.back());
    }
    ASSERT_TRUE(child.ReadUntil("MAIN SEQUENCE STATE 28 ", lines, kTitleTimeoutMs))
        << (lines.empty() ? std::string("no output") : lines.back());
    // The demos played their acts: hundreds of frames lie between the demo's start and its end.
    std::vector<std::string> states = LinesWithPrefix(lines, "MAIN SEQUENCE STATE ");
    long demoFrame = -1;
    long endFrame = -1;
    for (const std::string& line : states) {
        const std::size_t mark = line.find(" FRAME ");
        if (mark == std::string::npos) continue;
        const std::string state = line.substr(0, mark);
        if (state == "74") demoFrame = std::stol(line.substr(mark + 7));
        if (state == "76") endFrame = std::stol(line.substr(mark + 7));
    }
    ASSERT_GE(demoFrame, 0);
    EXPECT_GT(endFrame - demoFrame, 300);
    child.Signal(SIGTERM);
    EXPECT_TRUE(child.ReadToEnd(lines, kStartUpTimeoutMs));
    const int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(EndToEndTest, TheLanguageQuestionAndTheQuitConfirmationAreAnsweredByKeys) {
    ASSERT_TRUE(copied_) << copyError_;
    const std::string game = *folder_ / "dun";
    std::filesystem::create_directories(*folder_ / "run");
    const KeyScript keys(*folder_ / "keys.txt");
    std::vector<std::string> environment = GameEnvironment();
    for (std::string& variable : environment) {
        if (variable.rfind("DUN_LANGUAGE=", 0) == 0) variable = "DUN_LANGUAGE=tchinese";
    }
    environment.push_back("DUN_INPUT_FILE=" + keys.Path().string());

    ChildProcess process;
    ASSERT_TRUE(process.Start(game, environment));
    std::vector<std::string> lines;
    ASSERT_TRUE(process.ReadUntil("LANGUAGE QUESTION ", lines, kStartUpTimeoutMs))
        << (lines.empty() ? std::string("no output") : lines.back());
    EXPECT_EQ(lines.back(), "LANGUAGE QUESTION 0");
    // The second variant (Hong Kong): "Down", then "Ok".
    keys.Press("Down");
    keys.Press("Return");
    ASSERT_TRUE(process.ReadUntil("LANGUAGE ANSWER ", lines, kStartUpTimeoutMs))
        << (lines.empty() ? std::string("no output") : lines.back());
    EXPECT_EQ(lines.back(), "LANGUAGE ANSWER 1");
    ASSERT_TRUE(process.ReadUntil("MAIN SEQUENCE STATE 37 ", lines, kStartUpTimeoutMs + kTitleTimeoutMs))
        << (lines.empty() ? std::string("no output") : lines.back());
    ASSERT_TRUE(ChooseQuitFromTitle(process, keys, lines, TitleItemCount(4) - kTitleQuit));
    // The cursor starts on "yes": "Right" moves it to "no", which goes back to the title.
    keys.Press("Right");
    keys.Press("Return");
    ASSERT_TRUE(process.ReadUntil("MAIN SEQUENCE STATE 37 ", lines, kTitleTimeoutMs)) << lines.back();

    // The seven-item layout comes back to the title with the cursor on the item chosen last: the quit item.
    ASSERT_TRUE(ChooseQuitFromTitle(process, keys, lines, 0));
    keys.Press("Return");
    EXPECT_TRUE(process.ReadToEnd(lines, kTitleTimeoutMs));
    const int status = process.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    std::string last;
    for (size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i) last += lines[i] + "\n";
    EXPECT_EQ(WEXITSTATUS(status), 0) << last;
    EXPECT_FALSE(Contains(lines, "ERROR")) << last;
}

// Loads an entry (a missing one ends the test program with the load error) and reads its image header.
void ExpectImage(const char* pack, const std::string& name, uint32_t width, uint32_t height) {
    SCOPED_TRACE(std::string(pack) + " " + name);
    LoadResult result;
    ASSERT_EQ(LoadFileByName(pack, name.c_str(), &result), 0);
    sce::SampleUtil::Graphics::ImageReader reader;
    EXPECT_EQ(reader.Open(result.buffer, result.size), 0);
    EXPECT_EQ(reader.GetKind(), sce::SampleUtil::Graphics::ImageReader::kDds);
    EXPECT_EQ(reader.GetMipCount(), 1u);
    if (width != 0) {
        EXPECT_EQ(reader.GetWidth(), width);
        EXPECT_EQ(reader.GetHeight(), height);
    }
    std::vector<uint8_t> pixels(std::size_t{reader.GetWidth()} * reader.GetHeight() * 4);
    EXPECT_EQ(reader.ReadPixels(pixels.data(), 0), 0);
    reader.Close();
    FreeLoadResult(&result);
}

// The pixels (RGBA) of an image entry.
std::vector<uint8_t> ImagePixels(const char* pack, const std::string& name) {
    LoadResult result;
    if (LoadFileByName(pack, name.c_str(), &result) != 0) return {};
    sce::SampleUtil::Graphics::ImageReader reader;
    std::vector<uint8_t> pixels;
    if (reader.Open(result.buffer, result.size) == 0) {
        pixels.resize(std::size_t{reader.GetWidth()} * reader.GetHeight() * 4);
        if (reader.ReadPixels(pixels.data(), 0) != 0) pixels.clear();
        reader.Close();
    }
    FreeLoadResult(&result);
    return pixels;
}

TEST_F(EndToEndTest, DemoSetHoldsTheImagesAndTablesStartUpLoads) {
    const testsupport::DataFolder layer(DataDir());  // the file layer over the demo set, as the game starts it
    for (int language = 0; language < 5; ++language) {
        const char* pack = GetLanguageTexturePackPath(language);
        const std::span<const uint8_t> counts = GetLanguageTextureCounts(language);
        for (int id = 0; id < kBootLogoCount; ++id) {
            const int count = counts[static_cast<std::size_t>(id)];
            ExpectImage(pack, contentkit::TextureImageName(id, count, 0), contentkit::kDemoLogoWidth,
                        contentkit::kDemoLogoHeight);
        }
        for (const int id : {5, 6, 118, 119}) {
            const int count = counts[static_cast<std::size_t>(id)];
            ASSERT_GT(count, 1);
            for (int n = 0; n < count; ++n) ExpectImage(pack, contentkit::TextureImageName(id, count, n), 0, 0);
        }
        for (const int id : {124, 125}) ExpectImage(pack, contentkit::TextureImageName(id, 1, 0), 0, 0);
        // The title menu's item names (images 1 on) and the library rows' names (images 8 on): white glyphs on a
        // transparent bar, a different picture for each item and row.
        std::vector<std::vector<uint8_t>> names;
        const auto expectName = [&](int image, uint32_t width, uint32_t height, std::size_t leastInk) {
            SCOPED_TRACE(testing::Message() << "language " << language << " image " << image);
            const std::string name =
                contentkit::TextureImageName(kTitleImageId, counts[static_cast<std::size_t>(kTitleImageId)], image);
            ExpectImage(pack, name, width, height);
            names.push_back(ImagePixels(pack, name));
            std::size_t inked = 0;
            std::size_t clear = 0;
            for (std::size_t p = 0; p + 3 < names.back().size(); p += 4) {
                inked += names.back()[p] == 255 && names.back()[p + 3] > 200 ? 1 : 0;
                clear += names.back()[p + 3] == 0 ? 1 : 0;
            }
            EXPECT_GT(inked, leastInk);
            EXPECT_GT(clear, names.back().size() / 8);
            for (std::size_t other = 0; other + 1 < names.size(); ++other) EXPECT_NE(names[other], names.back());
        };
        for (int item = 0; item < TitleItemCount(language); ++item) {
            expectName(item + 1, contentkit::kTitleMenuNameImageWidth, contentkit::kTitleMenuNameImageHeight, 40);
        }
        for (int row = 0; row < kLibraryRowCount; ++row) {
            // Smaller type than the menu's: two thin glyphs leave fewer solid pixels.
            expectName(contentkit::kTitleLibraryRowFirstImage + row, contentkit::kTitleLibraryRowImageWidth,
                       contentkit::kTitleLibraryRowImageHeight, 20);
        }
    }

    LoadResult effects;
    ASSERT_EQ(LoadFileByIndex(kEffectArchivePath, 0, &effects), 0);
    const PackEntryTable table({effects.buffer, effects.size});
    ASSERT_TRUE(table.IsValid());
    ASSERT_GE(table.GetEntrySize(0), 8u);
    EXPECT_EQ(table.GetEntry(0)[0], 2);  // two preloaded effect packages
    FreeLoadResult(&effects);
    // The map overlays' selection group (252..268), the branch plates (269..280) playing past their last frame 650,
    // and the title's effects (281..290) with at least the frames the title menu selects.
    for (int id = 252; id <= 290; ++id) {
        SCOPED_TRACE(id);
        const int leastFrames = id >= 281 ? 1217 : (id >= 269 ? 651 : 1);
        LoadResult entry;
        ASSERT_EQ(LoadFileByIndex(kEffectArchivePath, id + 1, &entry), 0);
        EffectPackageView view;
        ASSERT_EQ(ReadEffectPackage({entry.buffer, entry.size}, view), EffectPackageError::kNone);
        EXPECT_GE(EffectAnimation(view.animation).TableBytes() / 2 - 2, leastFrames);
        FreeLoadResult(&entry);
    }

    // The model loader's built-in shaders.
    for (const char* name : sce::SampleUtil::Graphics::Collada::Internal::kBuiltinShaderNames) {
        LoadResult shader;
        ASSERT_EQ(LoadFileByName(sce::SampleUtil::Graphics::Collada::kShaderPackPath, name, &shader), 0) << name;
        EXPECT_GT(shader.size, 0u) << name;
        FreeLoadResult(&shader);
    }

    // The piece archive: the piece data and four sheets, each a packed 4096 x 4096 RGBA8 DDS image.
    LoadResult pieces;
    ASSERT_EQ(LoadFileByName(kMapPieceArchivePath, kMapPieceDataEntry, &pieces), 0);
    MapPieceData pieceData;
    EXPECT_TRUE(ReadMapPieceData({pieces.buffer, pieces.size}, pieceData));
    FreeLoadResult(&pieces);
    for (int32_t sheet = 1; sheet <= kMapIconSheets; ++sheet) {
        LoadResult entry;
        ASSERT_EQ(LoadFileByIndex(kMapPieceArchivePath, sheet, &entry), 0);
        PackedHeader header;
        EXPECT_EQ(ReadPackedHeader({entry.buffer, entry.size}, header), UnpackStatus::kOk) << sheet;
        EXPECT_EQ(header.unpackedSize, 128u + 4096u * 4096u * 4u) << sheet;
        FreeLoadResult(&entry);
    }

    ExpectImage(kStatusImagePack, kPlaceholderImageName, 0, 0);
    // The common texture group: images 0 to 9 by id, image 9 the pieces' 128 x 128 shadow.
    for (int n = 0; n < kCommonTextureImages; ++n) {
        const uint32_t size = n == kCommonShadowImage ? 128 : 0;
        ExpectImage(kStatusImagePack, contentkit::TextureImageName(n, 1, 0), size, size);
    }
    for (const ButtonHintPack& hints : kButtonHintPacks) {
        for (int n = 0; n < hints.textures; ++n) {
            ExpectImage(hints.path, contentkit::TextureImageName(0, hints.textures, n), 0, 0);
        }
    }

    // The consent screen: every page's tiles, each stored at a quarter of the height the screen gives it, the first
    // holding dark text on the light paper (a page of its own for each language group), and its interface images.
    std::vector<std::vector<uint8_t>> firstTiles;
    for (int page = 0; page < kConsentPageCount; ++page) {
        SCOPED_TRACE(page);
        StageDataPath entry{};
        ASSERT_TRUE(BuildConsentPagePath(page, &entry));
        ASSERT_GE(entry.size, 2u);
        for (uint32_t k = 0; k < entry.size; ++k) {
            const std::string name = contentkit::TextureImageName(static_cast<int>(k), 1, 0);
            const int32_t shown = k + 1 == entry.size ? kConsentLastTileHeights[page] : kConsentTileHeight;
            ExpectImage(entry.path, name, contentkit::kDemoConsentTileWidth, contentkit::DemoConsentTileHeight(shown));
        }
        firstTiles.push_back(ImagePixels(entry.path, "ID00000.DDS"));
        std::size_t inked = 0;
        for (std::size_t p = 0; p + 3 < firstTiles.back().size(); p += 4) inked += firstTiles.back()[p] < 0x60 ? 1 : 0;
        EXPECT_GT(inked, 2000u);
        EXPECT_EQ(firstTiles.back()[0], 0xF2);  // the paper at the top left
        for (std::size_t other = 0; other + 1 < firstTiles.size(); ++other) EXPECT_NE(firstTiles[other], firstTiles.back());
    }
    for (int language = 0; language < 5; ++language) {
        for (int i = 0; i < kConsentInterfaceImageCount; ++i) {
            StageDataPath entry{};
            ASSERT_TRUE(BuildStageDataPathFor(kStageDataConsentImageFirst + i, language, &entry)) << i;
            ExpectImage(entry.path, contentkit::TextureImageName(entry.entryIndex, 1, 0), 0, 0);
        }
    }
}

// Folder names in lower case; every folder of the tree is checked for two spellings of one name.
void ExpectOneSpellingPerFolder(const std::filesystem::path& dir) {
    std::map<std::string, std::string> seen;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_directory()) continue;
        std::string name = entry.path().filename().string();
        std::string folded = name;
        for (char& c : folded) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        const auto [it, added] = seen.emplace(folded, name);
        EXPECT_TRUE(added) << dir << ": " << it->second << " and " << name;
        ExpectOneSpellingPerFolder(entry.path());
    }
}

TEST_F(EndToEndTest, DemoSetSpellsEachFolderOneWay) { ExpectOneSpellingPerFolder(DataDir()); }

// The language switch at the title, in this process over the demo set: the UI layer started as the
// boot starts it (English), then the application core's ApplyLanguage to Korean, whose soft reset goes back to the
// title. The skin sheets are left out: the skin manager is a static that would give them back to a 2D library gone
// before it at the test program's exit.
TEST_F(EndToEndTest, SwitchingFromEnglishToKoreanAtTheTitleReloadsFontsTextsAndSkin) {
    testsupport::TempDir languageFiles;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataDir())) {
        if (!entry.is_regular_file() || entry.path().filename() == "LayoutImage.cpk") continue;
        const std::filesystem::path target =
            std::filesystem::path(languageFiles.Path()) / std::filesystem::relative(entry.path(), DataDir());
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(entry.path(), target);
    }
    const testsupport::DataFolder files(languageFiles.Path());
    testsupport::ResetMainSequenceWorld();
    InitUILayer();
    SetupGlyphAtlases(-1);
    EXPECT_STREQ(GetSysText("KHKW_TALK_WINDOW", 0), "Confirm");
    ASSERT_NE(GetSystemSkin(), nullptr);
    EXPECT_EQ(GetSkinManager()->skin.textColumn, 1);
    EXPECT_EQ(GetFontManager().atlases[2].fontIndex, 1);
    SetMainSequence(kSeqTitle);

    GetSystemProgress().language = 2;
    ApplyLanguage();
    EXPECT_STREQ(GetSysText("KHKW_TALK_WINDOW", 0), "결정");
    EXPECT_STREQ(GetSysText("BTKW_GAMEMODE_GUIDANCE", 1), "단계별로 안내합니다.");
    EXPECT_EQ(GetFontManager().atlases[0].fontIndex, 3);
    ASSERT_NE(GetSystemSkin(), nullptr);
    EXPECT_EQ(GetSkinManager()->skin.textColumn, 2);
    // Frames go on through the reset to the title; the skin and the texts outlive the reset's release-all.
    EXPECT_TRUE(testsupport::RunUntilState(kSeqTitle, 100, 1.0 / 60.0));
    for (int frame = 0; frame < 10; ++frame) testsupport::RunFrame();
    ASSERT_NE(GetSystemSkin(), nullptr);
    EXPECT_NE(GetSystemSkin()->FindByName(2, "KZFK_Help_Key_PS3_c"), nullptr);
    EXPECT_STREQ(GetSysText("KHKW_TALK_WINDOW_HINTS", 0), "대화 진행");
    // A help pop-up of the new language opens and draws over the title.
    OpenHelpMessage("KHKW_TALK_WINDOW");
    testsupport::RunFrame();
    EXPECT_EQ(GetKeyHelpWindow().shown, 1);
    ClearHelpMessage();
    ResetHelpMessageShown();
    ResetUILayer();
    testsupport::ResetMainSequenceWorld();
    ReloadSystemTexts(-1);
    GetSkinManager()->Unload();
    DestroyFontManager();
}

// A second build of the set writes the same files with the same bytes: nothing random (stream serial numbers,
// segment ids) and no time stamps, so a rebuilt set can be compared and cached. The second build runs as the build
// runs the first, in a process of its own: the save slot's images are written from the live game state, which the
// cases run before this one in the same process leave changed.
TEST_F(EndToEndTest, DemoSetIsTheSameByteForByteWhenBuiltAgain) {
    testsupport::TempDir again;
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    const std::string sourceDir = source != nullptr ? std::string(source) + "/content/demo" : "content/demo";
    ChildProcess kit;
    ASSERT_TRUE(kit.Start(DUN_CONTENTKIT_EXECUTABLE, {}, {"demo", sourceDir, again / "data"}));
    // The build reads only what it writes: the game code it runs (the save slots' descriptions) tells of no data
    // file it could not use.
    std::vector<std::string> told;
    EXPECT_TRUE(kit.ReadToEnd(told, kBuildTimeoutMs));
    const int status = kit.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing::PrintToString(told);
    for (const std::string& line : told) EXPECT_EQ(line.find("going on without it"), std::string::npos) << line;
    namespace fs = std::filesystem;
    // The sets are tens of megabytes: sizes first, then the bytes of each pair a block at a time.
    auto sizes = [](const fs::path& root) {
        std::map<std::string, std::uintmax_t> found;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file()) found[fs::relative(entry.path(), root).string()] = entry.file_size();
        }
        return found;
    };
    auto sameBytes = [](const fs::path& a, const fs::path& b) {
        std::ifstream first(a, std::ios::binary);
        std::ifstream second(b, std::ios::binary);
        std::vector<char> blockA(1 << 16);
        std::vector<char> blockB(blockA.size());
        while (first && second) {
            first.read(blockA.data(), static_cast<std::streamsize>(blockA.size()));
            second.read(blockB.data(), static_cast<std::streamsize>(blockB.size()));
            const std::streamsize n = first.gcount();
            if (n != second.gcount() || !std::equal(blockA.begin(), blockA.begin() + n, blockB.begin())) return false;
        }
        return first.eof() && second.eof();
    };
    const fs::path firstRoot = DataDir();
    const fs::path secondRoot = again / "data";
    const auto first = sizes(firstRoot);
    const auto second = sizes(secondRoot);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.size(), second.size());
    for (const auto& [name, size] : first) {
        const auto other = second.find(name);
        if (other == second.end()) {
            ADD_FAILURE() << name << " is missing from the second build";
        } else {
            EXPECT_TRUE(other->second == size && sameBytes(firstRoot / name, secondRoot / name))
                << name << " differs between two builds";
        }
    }
}

TEST(FolderCase, VariantsMergeIntoTheFirstSpelling) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.WriteFile("data/quenby/movie.usm", "m"));
    ASSERT_TRUE(dir.WriteFile("DATA/SOUND/a.acb", "a"));
    ASSERT_TRUE(dir.WriteFile("Data/sound/b.acb", "b"));
    ASSERT_TRUE(dir.WriteFile("Data/Same.bin", "old"));
    ASSERT_TRUE(dir.WriteFile("data/Same.bin", "new"));
    std::string error;
    ASSERT_TRUE(contentkit::FoldCaseVariantFolders(dir.Path(), error)) << error;
    namespace fs = std::filesystem;
    EXPECT_TRUE(fs::exists(dir / "DATA/quenby/movie.usm"));
    EXPECT_TRUE(fs::exists(dir / "DATA/SOUND/a.acb"));
    EXPECT_TRUE(fs::exists(dir / "DATA/SOUND/b.acb"));
    EXPECT_TRUE(fs::exists(dir / "DATA/Same.bin"));
    EXPECT_FALSE(fs::exists(dir / "data"));
    EXPECT_FALSE(fs::exists(dir / "Data"));
    EXPECT_FALSE(fs::exists(dir / "DATA/sound"));
    ExpectOneSpellingPerFolder(dir.Path());
}

}  // namespace
