/*
 * Runs a small state machine that brings up the music wrapper, at most one transition per step.
 * The record behind InterfaceMusicLib holds the states, the current one and the result; a state
 * has an optional action and a list of guards with targets. Some guards also do work, such as
 * making the wrapper or writing the result, so their order in the tables matters.
 * ResetMusicLibInterface wires the boot states and has to run before stepping gets anywhere, since
 * a new instance only idles.
 */
#include "data/providers/music_lib.h"

#include "data/providers/music_wrap.h"

namespace {

std::unique_ptr<InterfaceMusicLib> g_musicLib;

constexpr int32_t kBootStart = 0;
constexpr int32_t kBootWrap = 1;
constexpr int32_t kBootReady = 2;
constexpr int32_t kBootFailed = 3;
constexpr int32_t kBootDone = 12;

MusicLibRecord& Rec() { return InterfaceMusicLib::Record(); }

bool Always() { return true; }
bool Never() { return false; }

// State 0: no work items; flags 0 and 1.
void ClearWork() {
    Rec().workItems.clear();
    Rec().flags = {0, 1};
}
// Starting: the wrapper made, then busy.
bool StartWrap() {
    Rec().result = kMusicLibStarting;
    rask::mt::MusicWrap::Instance();
    Rec().result = kMusicLibBusy;
    return true;
}
bool SetFirstFlag() {
    Rec().flags[0] = 1;
    return true;
}
bool MakeWrap() { return rask::mt::MusicWrap::Instance() != nullptr; }
bool WrapFails() {
    rask::mt::MusicWrap::Instance();
    return false;
}
bool Ready() {
    Rec().result = kMusicLibReady;
    return true;
}
bool Failed() {
    Rec().result = kMusicLibFailed;
    return true;
}

// The creation-time wiring: every state idles in itself.
void WireIdle(MusicLibRecord& record) {
    for (int32_t n = 0; n < kMusicLibStateCount; ++n) {
        record.states[static_cast<std::size_t>(n)] = MusicLibState{nullptr, {{{Always, n}}}};
    }
}

}  // namespace

InterfaceMusicLib& InterfaceMusicLib::Instance() {
    if (g_musicLib == nullptr) {
        g_musicLib = std::make_unique<InterfaceMusicLib>();
        WireIdle(g_musicLib->record_);
    }
    return *g_musicLib;
}

MusicLibRecord& InterfaceMusicLib::Record() { return Instance().record_; }

void InterfaceMusicLib::DestroyInstance() { g_musicLib.reset(); }

void InterfaceMusicLib::ResetCursor() { record_.current = kBootStart; }

// With a wrapper available the steps go 0, 1, 2, 12: the first sets the result to busy, the third
// to ready, and state 12 then idles. A null wrapper keeps state 1, so the next step asks again.
void InterfaceMusicLib::ResetToBootCheck() {
    auto& states = record_.states;
    states[kBootStart] = {ClearWork, {{{StartWrap, kBootWrap}, {SetFirstFlag, kBootFailed}}}};
    states[kBootWrap] = {nullptr, {{{MakeWrap, kBootReady}, {WrapFails, kBootFailed}, {Always, kBootWrap}}}};
    states[kBootReady] = {nullptr, {{{Ready, kBootDone}, {Never, kBootDone}, {Always, kBootReady}}}};
    states[kBootFailed] = {nullptr, {{{Failed, kBootDone}, {SetFirstFlag, kBootDone}}}};
    states[kBootDone] = {nullptr, {{{Always, kBootDone}}}};
    record_.current = kBootStart;
}

bool InterfaceMusicLib::Step() {
    const MusicLibState& state = record_.states[static_cast<std::size_t>(record_.current)];
    if (state.action != nullptr) state.action();
    // Guards run in order up to the first true one; those after it are not called, so their side
    // effects do not happen. A null guard is skipped, and with no true guard the state stays.
    for (const MusicLibState::Transition& t : state.transitions) {
        if (t.guard != nullptr && t.guard()) {
            record_.current = t.target;
            break;
        }
    }
    return true;
}

void ResetMusicLibInterface() { InterfaceMusicLib::Instance().ResetToBootCheck(); }

bool StepMusicLibInterface() {
    InterfaceMusicLib::Instance().Step();
    // After a reset the first two calls return false and the third returns true, once the wrapper
    // exists.
    return InterfaceMusicLib::Record().result != kMusicLibBusy;
}
