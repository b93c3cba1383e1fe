// The stretches of the road that more than one road case walks, each driven by keys only. A step that fails records
// a fatal test failure; the caller checks `testing::Test::HasFatalFailure()` before it goes on.
#pragma once
#include "road/road_game.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace road {

// A map or screen cell of a probe field.
struct Cell {
    int32_t x = -1;
    int32_t y = -1;
};
// "x,y" of a probe field as a cell; {-1, -1} when the text holds none.
Cell CellOf(const std::string& text);

// True when a line of `trace` from `from` on starts with `prefix`.
bool HasLine(const std::vector<std::string>& trace, const std::string& prefix, std::size_t from = 0);
// The map sequence's state when the main sequence runs the map loop, else -1.
int32_t MapState(const Probe& p);
// The map waits for the player's command (no window over it).
bool PlayerControl(const Probe& p);

// Boot to the title's menu: "Start" until the terms take input (their page drawn), "Ok" on them, the menu open. Only
// the title's frames up to the terms' page are drawn (a key file's "draws off" and "draws on"): no other step reads a
// picture, and drawing in software was most of a road's time; a later step that reads one sends "draws on" first.
void ReachTitleMenu(RoadGames& games);
// The name field `rowsDown` rows below the cursor opened, its value `before` taken out with Backspace, `name` typed
// and decided.
void TypeName(RoadGames& games, int rowsDown, const std::string& before, const std::string& name);
// Starts both games and plays from the first frame to the first map's loop: the terms accepted, New Game, the first
// mode, the female protagonist with the family name "Vale" and the nickname "Kestrel" typed over her defaults.
void StartNewGame(RoadGames& games);
// The first stage's opening: its prologue's crawl skipped, the talks read on and both of their choices taken
// (Advance, then the bridge), up to the sortie preparation's menu.
void PlayOpening(RoadGames& games);
// The sortie: three squads marked and launched; the first player phase, three squads against four raiders.
void PlaySortie(RoadGames& games);
// The first turn: the hero moves next to a raider and attacks it (the animated battle scene), the gunner fires his
// mortar after a move (the simplified display), the phase ends and the computer's phase plays.
void PlayFirstTurn(RoadGames& games);
// The first map from its first player phase until no raider is left on it, by keys: the first turn, a map save
// (Quick Save) on the second whose files both games wrote alike, the gunner's cannon fired at the nearest raider he
// reaches each turn from then on, the third turn's reinforcements, the gate's raider withdrawing on the fourth. It
// ends on the last raider's result pages, before the clear.
void PlayFirstMapToLastRaider(RoadGames& games);
// From the last raider's result pages: Return read on them until the map loop is left (the clear); the clear's
// soft reset, the bonus check and the intermission's preparation follow without a key, up to its top scene.
void PlayClearToIntermission(RoadGames& games);
// The map cursor moved to the cell (x, y) by arrow chords.
void CursorTo(RoadGames& games, int32_t x, int32_t y);
// Keys pressed one after another, each followed by `after` frames.
void Keys(RoadGames& games, const std::vector<std::string>& keys, int after = 10);
// Return on whatever waits for it (result pages, the defence window, a talk) until the player has the map again.
void ReadOnToPlayerControl(RoadGames& games);

}  // namespace road
