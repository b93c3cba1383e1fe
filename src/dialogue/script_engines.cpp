/*
 * Drives the message layer through the life of a script, with two engines reading from one event
 * source. The engines are created first; a start then picks the active one, subscribes the layer's
 * handlers, loads the script and runs its first record. Each later step broadcasts the per-frame
 * events and updates the active engine, and an end unsubscribes the handlers and resets the
 * windows. The active engine pointer is shared by all of this and owns nothing: it points at one
 * of the two engines or is null.
 */
#include "data/providers/script_engines.h"

#include <iterator>

#include "data/master/id_cache.h"
#include "data/scenario/sdemo_window_position.h"
#include "data/providers/broadcaster.h"
#include "dialogue/encyclopedia_calls.h"
#include "dialogue/engine/event_func.h"
#include "dialogue/engine/keyword_event_backup.h"
#include "dialogue/engine/pseudo_timer.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/engine/script_engine.h"
#include "dialogue/files/message_files.h"
#include "dialogue/keywords/keyword_exec.h"
#include "dialogue/keywords/save_keyword_pos.h"
#include "dialogue/name_replace.h"
#include "dialogue/persons/bust_pool.h"
#include "dialogue/persons/person_set.h"
#include "dialogue/sound/message_sound.h"
#include "dialogue/source/ev_src_data_manager.h"
#include "dialogue/state/auto_run.h"
#include "dialogue/state/global_stuff.h"
#include "dialogue/state/run_state.h"
#include "dialogue/state/save_auto_run.h"
#include "dialogue/text/abs_text.h"
#include "dialogue/text/bg_name_drawer.h"
#include "dialogue/text/message_layout.h"
#include "dialogue/text/message_text_style.h"
#include "dialogue/widgets/widget_factory.h"
#include "dialogue/windows/dialogue_factory.h"
#include "dialogue/windows/draw_misc.h"
#include "dialogue/windows/talk_window_skin.h"

namespace {

constexpr int32_t kPseudoTimerSlots = 10;
constexpr int32_t kMessageWindowPosition = 360;

CScriptEngine* g_sdemoEngine = nullptr;
CScriptEngine* g_dlgevEngine = nullptr;
CScriptEngine* g_activeEngine = nullptr;

// Handler of event 14. It acts on whichever engine is active when the event arrives, and there may
// be none.
void HoldActiveEngine() {
    if (g_activeEngine != nullptr) g_activeEngine->Hold();
}

void ReleaseActiveEngine() {
    if (g_activeEngine != nullptr) g_activeEngine->ClearAwait();
}

struct Subscription {
    int event;
    util::EventCallback handler;
};

// The layer's handlers in subscription order.
constexpr Subscription kMessageSubscriptions[] = {
    {1, ency_calls::ControlSetFirstByte},
    {2, ency_calls::ControlClearFirstByte},
    {3, ency_calls::ControlSetSecondByte},
    {4, ency_calls::ControlClearSecondByte},
    {5, MtA::SetTalkFrameMarkA},
    {6, MtA::ClearTalkFrameMarkA},
    {7, MtA::SetTalkFrameMarkB},
    {8, MtA::ClearTalkFrameMarkB},
    {9, OpenSoundGate},
    {10, CloseSoundGate},
    {11, ency_calls::PilotSetRequested},
    {11, ency_calls::ControlSetRequested},
    {12, ency_calls::PilotFirstRequest},
    {13, ency_calls::PilotSecondRequest},
    {14, HoldActiveEngine},
    {15, ReleaseActiveEngine},
    {16, rask::mt::SDemoWindowPositionInfo::Toggle},
    {17, MtA::SetSDemoFrameDrawn},
};
// Events 1 to 17 with two handlers for event 11 make 18 entries; a change to the table has to
// change this number too.
static_assert(std::size(kMessageSubscriptions) == 18);

void Broadcast(int event) { rask::mt::BroadCaster::Instance()->Broadcast(event); }

// Steps 9 and 10 of both starts.
bool StepFirstRecord() {
    CEvSrcDataManager* source = CEvSrcDataManager::Instance();
    const EvSrcRecord* first = source->Current();
    // A start fails when the loaded script offers no usable first record. The active engine must
    // have been chosen before this runs.
    if (first == nullptr || EvSrcTypeOf(first) == kEvSrcNone || g_activeEngine == nullptr) return false;
    g_activeEngine->Step();
    return true;
}

// Both public step functions come through here, so the engine that runs is the active one,
// whichever of the two was called.
bool StepScene(const vela::mt::PersonDrawContext* context) {
    ency_calls::ResetCharacterNamePositions();
    ency_calls::SetCharacterNameSecondFlag();
    return StepScriptEngine(context);
}

// Taking the pointer by reference lets the global itself become null, and the active pointer is
// dropped first so it cannot dangle. A second call does no harm, since deleting null does nothing.
void DeleteEngine(CScriptEngine*& engine) {
    if (engine == g_activeEngine) g_activeEngine = nullptr;
    delete engine;
    engine = nullptr;
}

}  // namespace

CScriptEngine* GetActiveScriptEngine() { return g_activeEngine; }
CScriptEngine* GetDlgEvScriptEngine() { return g_dlgevEngine; }
CScriptEngine* GetSDemoScriptEngine() { return g_sdemoEngine; }
int32_t GetMessageWindowPosition() { return kMessageWindowPosition; }

bool CreateScriptEngines() {
    CEvSrcDataManager* source = CEvSrcDataManager::Instance();
    if (source == nullptr) return false;
    // Existing engines are kept on a repeated call, while the text styles, colour filter and
    // keyword definitions below are set up again each time.
    if (g_sdemoEngine == nullptr) g_sdemoEngine = new CScriptEngine_SDemo(source);
    if (g_dlgevEngine == nullptr) g_dlgevEngine = new CScriptEngine_DlgEv(source);
    InitTextStyles();
    ResetColourFilter();
    ency_calls::LoadKeywordDefinitions();
    // Without the background drawer no timer is created, which is why users of
    // CPseudoTimer::Instance test it for null.
    if (MtA::GetSDemoBGDrawer() != nullptr) {
        MtA::RunState::Instance()->Reset();
        CPseudoTimer::Create(kPseudoTimerSlots);
    }
    return true;
}

bool StartDlgEvScriptChecked(int32_t channel, int32_t scriptId) {
    // Script 0 is accepted here, while the story-demo version refuses it.
    if (channel < 0 || scriptId < 0) return false;
    return StartDlgEvScript(channel, scriptId);
}

bool StartSDemoScriptChecked(int32_t channel, int32_t scriptId) {
    if (channel < 0 || scriptId <= 0) return false;
    return StartSDemoScript(channel, scriptId);
}

bool StartDlgEvScript(int32_t channel, int32_t scriptId) {
    CNameReplace* names = CNameReplace::Get();
    // Tested before anything is subscribed or switched, so this failure leaves the layer as it
    // was.
    if (names == nullptr) return false;
    names->Fill();
    SubscribeMessageEvents();
    SetMessageKeywordStoryDemoFlag(false);
    rask::mt::KeywordExec::ClearStoryDemoFlag();
    g_activeEngine = g_dlgevEngine;
    GetEventFuncDlgEv();
    const bool loaded = CEvSrcDataManager::Instance()->Load(channel, scriptId);
    // The mode has to be set before the first record runs, because persons made during that step
    // are chosen by it. It is set even when loading failed; only the step is skipped then.
    MtA::GlobalStuff::Instance()->SetMode(MtA::kPersonModeMapEv);
    return loaded && StepFirstRecord();
}

bool StartSDemoScript(int32_t channel, int32_t scriptId) {
    CNameReplace* names = CNameReplace::Get();
    if (names == nullptr) return false;
    names->Fill();
    // Drops the auto-run state that EndDlgEvScript may have stored, so a demo does not take it
    // over from an earlier dialogue event.
    MtA::SaveAutoRun::DestroyInstance();
    MtA::AutoRun::DestroyInstance();
    SubscribeMessageEvents();
    // Sent after subscribing, so that ClearTalkFrameMarkB is there to receive it.
    Broadcast(8);
    SetMessageKeywordStoryDemoFlag(true);
    rask::mt::KeywordExec::SetStoryDemoFlag();
    g_activeEngine = g_sdemoEngine;
    GetEventFuncSDemo();
    MtA::GlobalStuff::Instance()->SetMode(MtA::kPersonModeSDemo);
    ResetBackLogDataAtDlgEv();
    const bool loaded = CEvSrcDataManager::Instance()->LoadSDemo(channel, scriptId);
    return loaded && StepFirstRecord();
}

bool StepDlgEvScript(const vela::mt::PersonDrawContext* context) { return StepScene(context); }
bool StepSDemoScript(const vela::mt::PersonDrawContext* context) { return StepScene(context); }

bool StepScriptEngine(const vela::mt::PersonDrawContext* context) {
    bool ended = false;
    if (g_activeEngine != nullptr) {
        ClearColourFilterFrameFlag();
        // Puts the per-frame state back before the engine runs: through the table these events
        // call ControlSetFirstByte, ClearTalkFrameMarkA, ControlClearSecondByte and OpenSoundGate,
        // in this order.
        for (int event : {1, 6, 4, 9}) Broadcast(event);
        MtA::ClearSDemoFrameDrawn();
        // A voice playing on either channel also clears talk frame mark B.
        if (IsVoicePlaying(0) || IsVoicePlaying(1)) Broadcast(8);
        // Reaches ReleaseActiveEngine, so the engine's ClearAwait runs before its Update in the
        // same step.
        Broadcast(15);
        rask::mt::SDemoWindowPositionInfo::Instance()->ClearDrawing();
        ended = g_activeEngine->Update(context);
        // The pointer is tested again because it is a global that code run during Update could
        // reset.
        if (!ended && g_activeEngine != nullptr) g_activeEngine->RememberCurrent();
    }
    // The timer ticks even with no active engine; in that case the function answers false, the
    // same as for a script still running.
    if (CPseudoTimer* timer = CPseudoTimer::Instance()) timer->Tick();
    return ended;
}

bool EndDlgEvScript() {
    UnsubscribeMessageEvents();
    if (MtA::RunState::Instance()->Contains(MtA::kRunAuto)) {
        MtA::AutoRun* autoRun = MtA::AutoRun::Instance();
        // Marked before it is stored, so Store receives an auto run that already carries the
        // request.
        autoRun->SetRequested();
        MtA::SaveAutoRun::Instance()->Store(autoRun);
    }
    RefreshMessageWindows();
    return true;
}

bool EndSDemoScript() {
    UnsubscribeMessageEvents();
    RefreshMessageWindows();
    DestroyBackLogDataAtDlgEv();
    Broadcast(8);
    MtA::SaveAutoRun::DestroyInstance();
    MtA::AutoRun::DestroyInstance();
    return true;
}

bool RefreshMessageWindows() {
    MtA::GetSDemoBGDrawer()->ResetScene();
    // Both event functions are reset whichever engine ran, so either kind of end, and the final
    // teardown, can share this function.
    GetEventFuncDlgEv()->ResetScene();
    GetEventFuncSDemo()->ResetScene();
    CNameReplace::Get()->Fill();
    if (CPseudoTimer* timer = CPseudoTimer::Instance()) timer->Clear();
    return true;
}

bool DestroyMessageLayer() {
    // The engines go first, while the event source they were built on still exists; that source is
    // destroyed last.
    DeleteEngine(g_sdemoEngine);
    DeleteEngine(g_dlgevEngine);
    g_activeEngine = nullptr;
    // Must come before the calls below, since it still uses the background drawer, both event
    // functions and the name replacement that they destroy.
    RefreshMessageWindows();
    MtA::CSaveKeywordPos::DestroyInstance();
    DestroyGetKeywordSrcData();
    MtA::GlobalStuff::DestroyInstance();
    MtA::RunState::DestroyInstance();
    MtA::KeyMediator::DestroyInstance();
    MtA::PoolRawBustData::DestroyInstance();
    MtA::DestroySDemoBGDrawer();
    DestroyEventFuncDlgEv();
    DestroyEventFuncSDemo();
    CNameReplace::DestroyInstance();
    CPseudoTimer::DestroyInstance();
    ns_Mt::CBackupKeywordEvent::DestroyInstance();
    ns_Mt::DestroyChangeBrightnessSDemo();
    ns_Mt::DestroyChangeBrightnessDlgEv();
    MtA::AbsTextFactory::DestroyInstance();
    MtA::DrawMisc::DestroyInstance();
    // Deletes the persons along with the set.
    MtA::PersonFactoryLike::DestroyInstance();
    MtA::PersonReady::DestroyInstance();
    MtA::DialogueFactory::DestroyInstance();
    MtA::BGNameDrawer::DestroyInstance();
    DestroyMessageKeywordExec();
    rask::mt::KeywordExec::DestroyInstance();
    DestroyKeywordExecAtBackLog();
    ency_calls::ReleaseFadeState();
    ency_calls::DestroyControlEncyclopedicExe();
    ency_calls::DestroyPilotEncyclopedicExe();
    ency_calls::DestroyWrapFace();
    ency_calls::DestroyCharacterNameRuntimeInfo();
    ency_calls::DestroyIndicesListOfRuntimeMake();
    MtA::String::DestroyInstance();
    MtA::PackedFile::DestroyInstance();
    DestroyColourFilter();
    vela::mt::WidgetFactory::DestroyInstance();
    nox1::mt::CacheIdInfo::DestroyInstance();
    CEvSrcDataManager::DestroyInstance();
    return true;
}

void ShutDownMessageLayer() {
    // The backlog data and the two auto-run objects are not covered by DestroyMessageLayer, so a
    // full shutdown removes them here.
    DestroyBackLogDataAtDlgEv();
    MtA::AutoRun::DestroyInstance();
    MtA::SaveAutoRun::DestroyInstance();
    DestroyMessageLayer();
}

void SubscribeMessageEvents() {
    rask::mt::BroadCaster* broadcaster = rask::mt::BroadCaster::Instance();
    // Subscribes in table order, which puts the pilot handler of event 11 ahead of the control
    // one.
    for (const Subscription& s : kMessageSubscriptions) broadcaster->Subscribe(s.event, s.handler);
}

void UnsubscribeMessageEvents() {
    rask::mt::BroadCaster* broadcaster = rask::mt::BroadCaster::Instance();
    // Event 9 goes out while OpenSoundGate is still subscribed. After the loop it would no longer
    // reach that handler, and a gate closed by event 10 would stay closed.
    broadcaster->Broadcast(9);
    for (const Subscription& s : kMessageSubscriptions) broadcaster->Unsubscribe(s.event, s.handler);
}
