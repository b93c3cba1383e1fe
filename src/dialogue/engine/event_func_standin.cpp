// Stand-in of the event functions and the story-demo background drawer: the common interface keeps the block, the
// state and the flags; the map-dialogue and story-demo event functions own no speaker manager, present nothing and
// note the calls the script engine makes; the background drawer keeps its block and flags, draws nothing and
// notes its animation and filter calls.
#include "dialogue/engine/event_func.h"
#include "dialogue/engine/scene_services_standin.h"

#include <string>

IEventFuncBase::IEventFuncBase() {
    // Bit 0 is kShown; the state bits start at zero, which is the new state.
    flags_ = (1u << 0) | (1u << 14) | (1u << 17) | (1u << 18);
    block_.type = kEvSrcNone;
}

void IEventFuncBase::SetParam(const HandlerBlock& block) {
    SetState(kStateNew);
    const uint8_t kept = block_.flags;
    block_ = block;
    // With 0x90 stored and 0x27 coming in, the result is 0x97: the upper half stays, the lower
    // half is replaced.
    block_.flags = static_cast<uint8_t>((kept & 0xF0u) | (block.flags & 0x0Fu));
}

void IEventFuncBase::SetState(int32_t state) {
    // The old state is cleared first, since OR-ing 4 over 2 would give 6.
    flags_ = (flags_ & ~(0xFFu << 4)) | ((static_cast<uint32_t>(state) & 0xFFu) << 4);
}

void IEventFuncBase::ResetScene() {
    block_.type = kEvSrcNone;
    // Returns the line to the new state and leaves the key-wait bit alone.
    flags_ &= ~(kActive | kSuppressed | (0xFFu << 4));
    flags_ |= kShown;
}

namespace {

// Turns the overridden calls into text notes that start with the event function's name. Calls
// without an override here, such as SetKeepMark or RemovePerson0, fall through to the empty base
// versions and leave no note.
class NotingEventFunc : public IEventFuncBase {
public:
    // The name pointer is kept without copying, so it must outlive the object; the callers pass
    // string literals.
    NotingEventFunc(const char* name, int64_t positions) : name_(name), positions_(positions) {}
    void HideWindow() override { Note("hide-window"); }
    void ClearText() override { Note("clear-text"); }
    void ClearHiddenMark() override { Note("clear-hidden"); }
    void RemoveSpeakers() override { Note("remove-speakers"); }
    void HideAll() override { Note("hide-all"); }
    void RemovePersonAt(int32_t key) override { Note("remove " + std::to_string(key)); }
    void SetVisibleMark(int32_t value) override { Note("visible " + std::to_string(value)); }
    void SetInstant(bool on) override { Note(on ? "instant 1" : "instant 0"); }
    int32_t SetColourKey(int32_t key, int32_t) override {
        Note("colour-key " + std::to_string(key));
        // Matches the message lines' answer of 2, where the base default is 3.
        return 2;
    }
    // Drawing does not advance the line state; it changes through SetParam, SetState or
    // ResetScene.
    int32_t UpdateAndDraw(const vela::mt::PersonDrawContext*, const HandlerBlock&) override { return 0; }
    bool IsValidPosition(const HandlerBlock& block) override { return block.type >= 0 && block.type < positions_; }
    void ResetScene() override {
        // The base reset has to be called explicitly, as this override replaces it.
        IEventFuncBase::ResetScene();
        Note("reset-scene");
    }

private:
    void Note(const std::string& call) { standin::NoteSceneCall(std::string(name_) + " " + call); }
    const char* name_;
    int64_t positions_;
};

// Accepts a block of whatever type, because a background has no line position to check.
class StandInBackground final : public IEventFuncBase {
public:
    void ResetAnimation() override { standin::NoteSceneCall("bg reset-animation"); }
    void StopAnimation() override { standin::NoteSceneCall("bg stop-animation"); }
    void StartAnimation(const EvSrcRecord& record) override {
        // Parameters 2, 3 and 4 are noted in that order, so 5, 10 and 1 give "bg vibration 5 10
        // 1".
        standin::NoteSceneCall("bg vibration " + std::to_string(EvSrcParam(record, 2)) + " " +
                               std::to_string(EvSrcParam(record, 3)) + " " + std::to_string(EvSrcParam(record, 4)));
    }
    void SetFilterKey(uint32_t colour) override {
        // Printed as signed: 0xFFFFFFFF appears as -1.
        standin::NoteSceneCall("bg filter-key " + std::to_string(static_cast<int32_t>(colour)));
    }
    int32_t UpdateAndDraw(const vela::mt::PersonDrawContext*, const HandlerBlock&) override { return 0; }
    bool IsValidPosition(const HandlerBlock&) override { return true; }
    void ResetScene() override {
        IEventFuncBase::ResetScene();
        standin::NoteSceneCall("bg reset-scene");
    }
};

NotingEventFunc* g_eventFuncDlgEv = nullptr;
NotingEventFunc* g_eventFuncSDemo = nullptr;
StandInBackground* g_sdemoBackground = nullptr;

}  // namespace

IEventFuncBase* GetEventFuncDlgEv() {
    // Three positions, 0 to 2; the story-demo one below takes five, 0 to 4.
    if (g_eventFuncDlgEv == nullptr) g_eventFuncDlgEv = new NotingEventFunc("dlgev", 3);
    return g_eventFuncDlgEv;
}

IEventFuncBase* GetEventFuncSDemo() {
    if (g_eventFuncSDemo == nullptr) g_eventFuncSDemo = new NotingEventFunc("sdemo", 5);
    return g_eventFuncSDemo;
}

IEventFuncBase* ExistingEventFuncDlgEv() { return g_eventFuncDlgEv; }
IEventFuncBase* ExistingEventFuncSDemo() { return g_eventFuncSDemo; }

void DestroyEventFuncDlgEv() {
    delete g_eventFuncDlgEv;
    g_eventFuncDlgEv = nullptr;
}

void DestroyEventFuncSDemo() {
    delete g_eventFuncSDemo;
    g_eventFuncSDemo = nullptr;
}

namespace MtA {

IEventFuncBase* GetSDemoBGDrawer() {
    if (g_sdemoBackground == nullptr) g_sdemoBackground = new StandInBackground();
    return g_sdemoBackground;
}

IEventFuncBase* ExistingSDemoBGDrawer() { return g_sdemoBackground; }

void DestroySDemoBGDrawer() {
    delete g_sdemoBackground;
    // Reset to null so ExistingSDemoBGDrawer reports none and the next Get builds a new one.
    g_sdemoBackground = nullptr;
}

}  // namespace MtA
