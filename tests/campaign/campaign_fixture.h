// The campaign road's fixture: the game on the demo content set in this process (testsupport::DemoGameWorld with
// the demo skin loaded as start-up loads it), stepped frame by frame unpaced, with scripted key presses, a pixel
// probe of the composed frame and a recorder of the main-sequence and map-sequence states with the frame each was
// entered on. Both halves of the road (the first map, the intermission and the second map) build on it.
#pragma once
#include "draw2d/draw2d_fixture.h"
#include "support/demo_game_world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class KZT_CommandMenuMng;
namespace rask::mt {
class TagDun;
}

namespace campaign {

// A state entered: 'M' for the main sequence, 'm' for the map sequence; the frame counted from the road's start.
struct StateMark {
    char machine = 'M';
    int32_t state = 0;
    int64_t frame = 0;
    bool operator==(const StateMark&) const = default;
};
void PrintTo(const StateMark& mark, std::ostream* out);
// The marks without their frames: which machine entered which state, in order (what two plays of a road share when
// their frames follow the machine's speed).
std::vector<std::pair<char, int32_t>> MarksWithoutFrames(const std::vector<StateMark>& marks);

// Notes each change of either state after a frame.
class StateRecorder {
public:
    void Note(int64_t frame);
    const std::vector<StateMark>& Marks() const { return marks_; }
    // The states of one machine in order, without frames.
    std::vector<int32_t> States(char machine) const;
    // The frame `machine` first entered `state` on, -1 when it never did.
    int64_t FirstFrame(char machine, int32_t state) const;

private:
    std::vector<StateMark> marks_;
    bool started_ = false;
    int32_t main_ = -1;
    int32_t map_ = -1;
};

// What a probe of the composed frame saw: pixels not black (any channel above 8) and the whole count.
struct FrameProbe {
    int64_t lit = 0;
    int64_t total = 0;
};

class CampaignFixture : public testing::Test {
public:
    static constexpr int32_t kClientWidth = 160;
    static constexpr int32_t kClientHeight = 90;
    // A limit for a road that hangs, not for a slow one (frames are not paced, the music's start is real time).
    static constexpr std::chrono::seconds kHangLimit{240};

protected:
    void SetUp() override;
    void TearDown() override;

    // One frame, noted by the recorder.
    void Frame();
    // `action` triggered for the next frame, and that frame.
    void Press(int action);
    // Frames until `done` (true), or the hang limit or `limit` frames have passed (false). The default is a step
    // that waits on a thread (a stage package's load, a music start): each frame sleeps 1 ms in the file layer's
    // pump, so it is at least 20 s.
    template <typename Done>
    bool FramesUntil(Done done, int64_t limit = 20'000) {
        const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
        for (int64_t n = 0; !done(); ++n) {
            if (n >= limit || std::chrono::steady_clock::now() >= deadline) return false;
            Frame();
        }
        return true;
    }
    // One frame whose composed target is read back.
    FrameProbe ProbeFrame();
    // One frame and the composed target's pixels (row by row, the client size wide).
    std::vector<draw2dtest::Pixel> ReadFrame();

    // The map's input as a player gives it. A press waits until the windows can take it: four frames since the last
    // and the camera settled.
    void Settle();
    void PressSettled(int action);
    // The map cursor walked cell by cell with the direction keys held (the screen axes: Right+Down is east); false
    // when it did not arrive.
    bool WalkCursorTo(int32_t x, int32_t y);
    // The open command menu of that row (the free cursor's unit menu, the after-move menu, the map menu), or null.
    static KZT_CommandMenuMng* MenuOfRow(int32_t row);
    // "Down" until the row's menu has its cursor on `item`, then "Ok"; false when the menu is not open or never
    // reaches the item.
    bool ChooseMenuItem(int32_t row, int32_t item);
    // With a squad's move range shown: the cursor to the free cell of the range nearest (x, y) but not on it, and
    // "Ok"; false when the range has no such cell or the cursor did not get there.
    bool MoveNextTo(int32_t x, int32_t y);
    // From the free cursor: the squad's unit menu, "Move", the cell next to (x, y) as MoveNextTo takes it, and the
    // after-move menu open; false when a step did not come.
    bool MoveSquadNextTo(rask::mt::TagDun* squad, int32_t x, int32_t y);
    // After the after-move menu's "Attack": "Ok" on the weapon list, and while the target selection is not for
    // weapon `slot` (the list may open on a map weapon), back to the list and down a row; false when it never is.
    bool ChooseAttackWeapon(int32_t slot);
    // Frames until `done`, reading on with "Ok" every sixth frame what waits for it (a map dialogue, the shot-down
    // sequences, the battle result pages, the defence window of an enemy attack) and holding "Turbo" through the
    // simplified battle display; false after `limit` frames.
    bool ReadOnUntil(const std::function<bool()>& done, int64_t limit = 20000);
    // The map dialogues read on with "Ok" every fourth frame (at a choice the cursor goes to its second option
    // first), a prologue on the way skipped with "Start" and a sortie preparation on the way passed with every squad
    // launched (as PassSortiePreparation passes it), until `done`; false when it never held.
    bool ReadDialoguesUntil(const std::function<bool()>& done);
    // ReadDialoguesUntil the player has control.
    bool ReadDialoguesUntilPlayerControl();
    // The map menu (the map-menu button on a cell without a squad: the cursor's, or one of the two above or below
    // it); false when the cursor did not get there.
    bool OpenMapMenuOnFreeCell();
    // The map menu opened as OpenMapMenuOnFreeCell opens it and `item` chosen; false when the menu did not open or
    // never reached the item.
    bool ChooseMapMenuItem(int32_t item);
    // The phase end from the map menu, confirmed on "yes"; false when a window did not come.
    bool EndPlayerPhase();
    static bool PlayerControl();
    // An action as a key press gives it (with the any-input bit), then `count` frames.
    void PressFor(int action, int count);
    // The save-and-load session runs and is in `state`.
    static bool SessionIn(int32_t state);
    // "Ok" as a key press gives it, then frames until `done`; pressed again (at most `presses` times) while a window
    // has not taken it yet (an opening slide). False when `done` never held.
    bool OkUntil(const std::function<bool()>& done, int presses = 8);
    // With a stage's opening under way: frames until its prologue opens, "Start" on its crawl (as the read-on
    // presses it), and frames until it has closed; false when no prologue opened or it closed without the skip.
    // `title` (when given) takes the first line of the crawl.
    bool SkipPrologue(std::string* title = nullptr);
    // The sortie preparation as the campaign's runs pass it, pressed on every fourth frame
    // (testsupport::PressTowardsSortieLaunch): the squad list opened from the command menu, the first `squads`
    // candidates in list order marked (every one when negative), "Start" unless the sortie question opened by
    // itself, the question's preset answer (the launch), and frames until the preparation has ended; false when it
    // did not end.
    bool PassSortiePreparation(int32_t squads = -1);
    // The same presses with the preparation waiting, up to the list with the first `squads` candidates marked (every
    // one when negative: the last mark opens the question); false when they were not.
    bool MarkSortieSquads(int32_t squads);
    bool MarkEverySortieSquad() { return MarkSortieSquads(-1); }
    // The same presses from the list with its squads marked, up to the launch's end.
    bool LaunchFromSortieQuestion();
    static bool IsMapScriptRunning();
    static bool IsCellOccupied(int32_t x, int32_t y);
    // From the title's menu: new game with the mode `mode` rows down the mode prompt (0 the first, Beginner) and the
    // defaults of the protagonist in `column` (testsupport::kFemaleProtagonistColumn or kMaleProtagonistColumn), up
    // to the map loop.
    bool StartNewGame(int column = 0, int mode = 0);
    // The title's opening passed with any input, up to its menu.
    bool ReachTitleMenu();

    int64_t FrameCount() const { return frame_; }
    // The world taken down and started again as at SetUp, the frame count and the recorder from zero: a second play
    // of the road in the same test.
    void RestartWorld();
    const StateRecorder& Recorder() const { return recorder_; }

    // The client size SetUp starts the world with; a test that reads small features (text) sets a larger one in its
    // constructor.
    int32_t clientWidth_ = kClientWidth;
    int32_t clientHeight_ = kClientHeight;

private:
    std::optional<testsupport::DemoGameWorld> world_;
    StateRecorder recorder_;
    int64_t frame_ = 0;
    bool skinLoaded_ = false;
};

}  // namespace campaign
