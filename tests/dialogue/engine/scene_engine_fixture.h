// A scene engine over a hand-made stream, as a scene's start makes one: the stream loaded as script 7 of the scene
// kind, a pseudo-timer of 10 slots and that kind's engine over the source-data manager.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dialogue/engine/pseudo_timer.h"
#include "dialogue/engine/script_engine.h"

// The stream must outlive the engine (the manager reads it in place).
inline std::unique_ptr<CScriptEngine> MakeSceneEngine(std::vector<EvSrcRecord>& stream, bool demo) {
    const rask::mt::ScriptTableEntry table[] = {{stream.data(), 7}, {nullptr, 0}};
    EXPECT_TRUE(CEvSrcDataManager::Instance()->LoadFromTable(table, 0, 7, demo));
    CPseudoTimer::Create(10);
    if (demo) return std::make_unique<CScriptEngine_SDemo>(CEvSrcDataManager::Instance());
    return std::make_unique<CScriptEngine_DlgEv>(CEvSrcDataManager::Instance());
}
