// A scene engine over a hand-made stream, as a scene's start makes one: the stream loaded as script 7 of the scene
// kind, a pseudo-timer of 10 slots and that kind's engine over the source-data manager.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <algorithm>
#include <cstring>
#include <span>

#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "dialogue/engine/pseudo_timer.h"
#include "dialogue/engine/script_engine.h"
#include "data/providers/script_engines.h"
#include "dialogue/scripted_input.h"
#include "dialogue/state/run_state.h"
#include "draw2d/screen_fade.h"
#include "encyclopedia/entries/seen_bits.h"
#include "data/lua/event_skip.h"
#include "support/world_map_control.h"

// The stream must outlive the engine (the manager reads it in place).
inline std::unique_ptr<CScriptEngine> MakeSceneEngine(std::vector<EvSrcRecord>& stream, bool demo) {
    const rask::mt::ScriptTableEntry table[] = {{stream.data(), 7}, {nullptr, 0}};
    EXPECT_TRUE(CEvSrcDataManager::Instance()->LoadFromTable(table, 0, 7, demo));
    CPseudoTimer::Create(10);
    if (demo) return std::make_unique<CScriptEngine_SDemo>(CEvSrcDataManager::Instance());
    return std::make_unique<CScriptEngine_DlgEv>(CEvSrcDataManager::Instance());
}

// What a played scene leaves behind, cleared: the message layer, the game progress and the characters met, the
// stand-ins' records, the screen fade, the event skip, the sounds, the mouse and the input, the remembered
// auto-advance speed.
inline void ResetSceneEngineState() {
    ShutDownMessageLayer();
    std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
    const std::span<uint8_t> seen = seen_bits::CharacterBits();
    std::fill(seen.begin(), seen.end(), uint8_t{0});
    testsupport::ResetWorldMapScreen();
    StopScreenFade();
    ResetEventSkipState();
    GetSoundManager().Reset();
    GetMouseState().Reset();
    testsupport::PressActions(0);
    ClearRememberedAutoSpeed();
}
