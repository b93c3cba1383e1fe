// The carry-over selection after a cleared game: the player picks how many of each owned optional part to keep for
// the next playthrough, up to a limit that grows with the number of clears (5 per clear, at most 25), confirms, and
// the part stock is rebuilt from the choice. The game-clear flow runs StartTakeover, then DrawTakeover once a frame
// until it answers -2, then ApplyTakeover (declared for it in script/flow/takeover_scene.h).
#pragma once
#include <array>
#include <cstdint>

#include "intermission/scenekit/cursor_base.h"
#include "script/flow/takeover_scene.h"

struct BoostPartRow;

inline constexpr int32_t kTakeoverPartKinds = 87;
inline constexpr int32_t kTakeoverSelectionSlots = 25;
inline constexpr int32_t kTakeoverRowsPerPage = 10;
inline constexpr int32_t kTakeoverTabCount = 5;

// Scene windows.
enum : int32_t {
    kTakeoverWindowList = 0,
    kTakeoverWindowCount = 1,
    kTakeoverWindowConfirm = 2,
    kTakeoverWindowEmpty = 3,
    kTakeoverWindowBonus = 4,
    kTakeoverWindowNotice = 5,
    kTakeoverWindowExit = 6,
    kTakeoverWindows = 7,
};

struct TakeoverCandidate {
    const char* name = nullptr;
    const char* description = nullptr;
    const BoostPartRow* row = nullptr;
    int32_t stockKind = -1;
    int32_t chosen = 0;
    int32_t free = 0;
};

namespace pelk::takeover_sp {

// The scene cursor: row is the base's y, page the base's page.
class CursorInfo : public CursorBase {
public:
    void Reset() override;

    int32_t candidateCount = 0;
    int32_t savedCount = 0;
    int32_t exitCountdown = 0;
    int32_t exitState = 0;
    TakeoverCandidate* current = nullptr;
    int32_t tab = 0;
    int32_t limit = 0;
    int32_t total = 0;
};

}  // namespace pelk::takeover_sp

// The scene's state, for its panes and tests.
struct TakeoverScene {
    pelk::takeover_sp::CursorInfo cursor;
    std::array<TakeoverCandidate, kTakeoverPartKinds> candidates{};
    TakeoverCandidate placeholder{};
    std::array<TakeoverCandidate*, kTakeoverSelectionSlots> selection{};
    std::array<TakeoverCandidate*, kTakeoverPartKinds - 1> list{};
};
TakeoverScene& GetTakeoverScene();
// Whether the exit window (6) is the current one.
bool IsTakeoverExitCurrent();

// The candidate list of the current tab: kinds 1..86 with free stock, of the tab's category (tab 0 all), never the
// excluded kinds, by category then stock kind; row and page 0, the first entry (or the placeholder) current. False
// when the list is empty.
bool BuildTakeoverCandidates();
// total := the chosen counts of the selection.
void RecountTakeoverTotal();
// In the selection already, or the total below the limit.
bool CanChooseTakeoverPart(const TakeoverCandidate* candidate);
// A chosen candidate not selected takes the first empty slot; an unchosen one in the selection leaves it and the
// later slots move up in order.
void UpdateTakeoverSelection(TakeoverCandidate* candidate);
void OpenTakeoverConfirm();
void OpenTakeoverBonusNotice();
void StartTakeoverExit();

// Pages of the candidate list (at least 1).
int32_t TakeoverPageCount();
// The largest count the current candidate can reach now: min(free, chosen + limit - total).
int32_t TakeoverReachableCount();
