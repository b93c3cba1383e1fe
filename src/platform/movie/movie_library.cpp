/*
 * Keeps a reference count and a list of live players in one function-local object, and passes the
 * per-frame calls on to the players in that list. Players join and leave through the registry
 * functions, and joining is refused while the count is zero. When the count drops to zero each
 * player's job is ended, but the player stays listed until its destructor removes it. Nothing here
 * locks, so the calls must stay on one thread.
 */
#include "platform/movie/movie_library.h"

#include "platform/movie/movie_player.h"
#include "platform/movie/player_registry.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <vector>

namespace plat::movie {

namespace {

struct MovieLibrary {
    int32_t references = 0;
    std::vector<Player*> players;
};

MovieLibrary& Library() {
    static MovieLibrary library;
    return library;
}

}  // namespace

bool RegisterPlayer(Player* player) {
    MovieLibrary& lib = Library();
    if (lib.references == 0) return false;
    lib.players.push_back(player);
    return true;
}

void UnregisterPlayer(Player* player) {
    auto& players = Library().players;
    // A player that was never registered is simply not found, which Player::Create relies on when
    // registration is refused and the new player is destroyed.
    players.erase(std::remove(players.begin(), players.end(), player), players.end());
}

bool Initialize() {
    MovieLibrary& lib = Library();
    if (lib.references++ == 0) {
        // Damaged movies are an expected case, handled through the player's status; keep FFmpeg from printing.
        av_log_set_level(AV_LOG_FATAL);
    }
    return true;
}

void Finalize() {
    MovieLibrary& lib = Library();
    // An extra Finalize is ignored, so the count cannot go below zero.
    if (lib.references == 0) return;
    if (--lib.references > 0) return;
    for (Player* player : lib.players) player->EndJob();
}

bool IsInitialized() {
    return Library().references > 0;
}

void ResetLibrary() {
    MovieLibrary& lib = Library();
    lib.references = 0;
    for (Player* player : lib.players) player->EndJob();
}

void AdvancePlayback(double elapsedSeconds) {
    if (!IsInitialized()) return;
    for (Player* player : Library().players) player->Advance(elapsedSeconds);
}

void UpdatePlayers() {
    if (!IsInitialized()) return;
    for (Player* player : Library().players) player->Update();
}

}  // namespace plat::movie
