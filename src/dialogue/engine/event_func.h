// The event functions through which the script engine presents its commands: the common interface
// (IEventFuncBase: the stored handler block, the per-line state and the flags), the message-line event functions of
// map dialogue and story demos, and the story-demo background drawer, which shares the interface.
#pragma once
#include <cstdint>

#include "dialogue/engine/handler_block.h"

namespace vela::mt {
struct PersonDrawContext;
}

class IEventFuncBase {
public:
    // Bits of the flags word.
    static constexpr uint32_t kShown = 1u << 0;
    static constexpr uint32_t kActive = 1u << 1;
    static constexpr uint32_t kSuppressed = 1u << 2;
    static constexpr uint32_t kWaitsForKey = 1u << 3;
    // Line states (bits 4..11).
    static constexpr int32_t kStateNew = 0;
    static constexpr int32_t kStateRunning = 2;
    static constexpr int32_t kStateComplete = 4;
    static constexpr int32_t kStateFinished = 5;

    IEventFuncBase();
    virtual ~IEventFuncBase() = default;

    // State 0; keeps the block, its flag bits 0..3, its int32 and its event function.
    void SetParam(const HandlerBlock& block);
    void SetActive() { flags_ |= kActive; }
    void ClearShownMark() { flags_ &= ~kShown; }
    void SetFlagBits(uint32_t bits) { flags_ |= bits; }
    void ClearFlagBits(uint32_t bits) { flags_ &= ~bits; }
    uint32_t Flags() const { return flags_; }
    int32_t State() const { return static_cast<int32_t>((flags_ >> 4) & 0xFFu); }
    void SetState(int32_t state);
    const HandlerBlock& StoredBlock() const { return block_; }

    // Slots in order; the defaults do nothing.
    virtual bool IsWindowBusy() { return false; }
    virtual bool IsWindowBusyFor(int32_t) { return false; }
    virtual bool IsFirstWindowBusy() { return false; }
    virtual void HideWindow() {}
    virtual const char* GetDialogueText(int32_t) { return nullptr; }
    virtual void ClearText() {}
    virtual void SetKeepMark() {}
    virtual void ClearKeepMark() {}
    virtual int32_t GetKeepMark() { return -1; }
    virtual void ClearHiddenMark() {}
    virtual void RemoveSpeakers() {}
    virtual void HideAll() {}
    virtual void RemovePerson0() {}
    virtual void RemovePerson1() {}
    virtual void RemovePersonAt(int32_t) {}
    virtual void ClearScene() {}
    virtual void ClearSceneAll() {}
    virtual void RemoveFirst() {}
    virtual void RemoveSecond() {}
    virtual void SetVisibleMark(int32_t) {}
    virtual bool GetVisibleMark() { return false; }
    virtual void SetInstant(bool) {}
    virtual void ResetAnimation() {}
    virtual void StopAnimation() {}
    virtual void StartAnimation(const EvSrcRecord&) {}
    virtual bool Reserved25() { return false; }
    virtual void Reserved26() {}
    virtual void SetFilterKey(uint32_t) {}
    virtual int32_t SetColourKey(int32_t, int32_t) { return 3; }
    virtual bool Reserved29() { return false; }
    virtual void SetSkipState(bool, bool) {}
    virtual int32_t UpdateAndDraw(const vela::mt::PersonDrawContext* context, const HandlerBlock& block) = 0;
    virtual bool IsValidPosition(const HandlerBlock& block) = 0;
    // Stored type 127; flag bits 1, 2 and 4..11 cleared, bit 0 set.
    virtual void ResetScene();

private:
    uint32_t flags_ = 0;
    HandlerBlock block_;
};

// The message-line event functions of map dialogue and story demos, made on first use.
class CEventFunc_WPosDlgEv;
class CEventFunc_WPosSDemo;
IEventFuncBase* GetEventFuncDlgEv();
IEventFuncBase* GetEventFuncSDemo();
IEventFuncBase* ExistingEventFuncDlgEv();
IEventFuncBase* ExistingEventFuncSDemo();
void DestroyEventFuncDlgEv();
void DestroyEventFuncSDemo();

namespace MtA {
// The story-demo background drawer, made on first use.
IEventFuncBase* GetSDemoBGDrawer();
IEventFuncBase* ExistingSDemoBGDrawer();
void DestroySDemoBGDrawer();
}  // namespace MtA
