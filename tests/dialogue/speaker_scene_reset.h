// Drops every singleton a speaker scene builds (dialogue and text factories, persons, busts, the global state, the
// broadcaster, the story-demo window positions), so each test starts from an empty scene.
#pragma once

#include "data/scenario/sdemo_window_position.h"
#include "data/providers/broadcaster.h"
#include "dialogue/persons/bust_pool.h"
#include "dialogue/persons/person_set.h"
#include "dialogue/state/global_stuff.h"
#include "dialogue/text/abs_text.h"
#include "dialogue/windows/dialogue_factory.h"

namespace testsupport {

inline void ResetSpeakerScene() {
    MtA::DialogueFactory::DestroyInstance();
    MtA::AbsTextFactory::DestroyInstance();
    MtA::PersonFactoryLike::DestroyInstance();
    MtA::PersonReady::DestroyInstance();
    MtA::PoolRawBustData::DestroyInstance();
    MtA::GlobalStuff::DestroyInstance();
    rask::mt::BroadCaster::Release();
    rask::mt::DestroySDemoWindowPositionInfo();
}

}  // namespace testsupport
