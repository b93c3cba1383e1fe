// The main sequence's entry to the playback input: one record, reset before the battle calculation fills it.
#include "app/progress/language_index.h"
#include "battleanim/playback/battle_animation.h"
#include "battleanim/playback/battle_playback.h"
#include "battle/providers/playback_input.h"

namespace {

BattlePlaybackInput g_playbackInput;
BattlePlaybackInput* g_currentInput = nullptr;

}  // namespace

BattlePlaybackInput* BuildBattleScene() {
    ResetPlaybackInput(g_playbackInput, GetLanguageIndex());
    g_currentInput = &g_playbackInput;
    return g_currentInput;
}

BattlePlaybackInput* CurrentPlaybackInput() { return g_currentInput; }

void ClearCurrentPlaybackInput() { g_currentInput = nullptr; }
