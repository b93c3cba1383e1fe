// The event functions through which the script engine presents its commands: the common interface
// (IEventFuncBase: the stored handler block, the per-line state and the flags), the message-line event functions of
// map dialogue and story demos, and the story-demo background drawer, which shares the interface.
#pragma once
#include <cstdint>
#include <memory>

#include "dialogue/engine/handler_block.h"

class CSpeakerMan;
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
    // Once a frame: clears the key wait; nothing (0) while suppressed or inactive. Draws with the block when its
    // position is valid, else with the stored block (given the block's flag bits 0..3 and int32) when that one is.
    int32_t DrawWith(const vela::mt::PersonDrawContext* context, const HandlerBlock& block);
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

// The event function of message lines: it owns a speaker manager and forwards most operations to it; each line
// runs new -> running (the speaker is set) -> complete (the speaker manager reports the line shown).
class CEventFunc_WPos : public IEventFuncBase {
public:
    // Bits of the marks byte.
    static constexpr uint8_t kVisibleMark = 1u << 0;
    static constexpr uint8_t kKeepMark = 1u << 1;
    static constexpr uint8_t kHiddenMark = 1u << 2;

    CEventFunc_WPos();
    ~CEventFunc_WPos() override;

    bool IsWindowBusy() override;
    // The first window for a position-0 value (0, 5 or 10), else the second.
    bool IsWindowBusyFor(int32_t value) override;
    bool IsFirstWindowBusy() override;
    void HideWindow() override;
    // Indices 0..2 with a speaker manager: its line text; none otherwise.
    const char* GetDialogueText(int32_t index) override;
    void ClearText() override;
    void SetKeepMark() override;
    void ClearKeepMark() override;
    int32_t GetKeepMark() override;
    void ClearHiddenMark() override;
    // Removes the persons of keys 0 and 1, then sets the visible mark.
    void RemoveSpeakers() override;
    // RemoveSpeakers; with a speaker manager also every person and the window hidden.
    void HideAll() override;
    void RemovePerson0() override;
    void RemovePerson1() override;
    void RemovePersonAt(int32_t key) override;
    // The visible mark := bit 0 of the value; a value with bit 0 clear also sets the shown flag.
    void SetVisibleMark(int32_t value) override;
    bool GetVisibleMark() override;
    void SetInstant(bool on) override;
    // Forwards the key; 2.
    int32_t SetColourKey(int32_t key, int32_t value) override;
    int32_t UpdateAndDraw(const vela::mt::PersonDrawContext* context, const HandlerBlock& block) override;
    bool IsValidPosition(const HandlerBlock& block) override;
    // The base reset, then the persons reset.
    void ResetScene() override;
    // The speaker manager's SetSpeaker for the block's line.
    virtual void SetSpeaker(CSpeakerMan& speakers, const HandlerBlock& block, const vela::mt::PersonDrawContext* context);
    virtual void ResetPersons();
    // Makes the speaker manager unless one exists; true when one exists.
    virtual bool CreateSpeakers() = 0;

    // DimAll and HighlightSpeaker of the persons; nothing without a speaker manager.
    void DimPersons();
    void HighlightPersons();

    uint8_t Marks() const { return marks_; }
    CSpeakerMan* Speakers() const { return speakers_.get(); }

protected:
    // The speaker key of a line's position: 0 for position 0, 1 for any other.
    virtual int32_t SpeakerKeyOf(int64_t position) const { return position == 0 ? 0 : 1; }
    // The number of valid positions (0 to count - 1).
    virtual int64_t PositionCount() const { return 3; }
    void SetMarkBits(uint8_t bits, bool on);
    std::unique_ptr<CSpeakerMan> speakers_;

private:
    uint8_t marks_ = 0;
};

// Map dialogue: one window; the keep mark always 1.
class CEventFunc_WPosDlgEv final : public CEventFunc_WPos {
public:
    void ClearKeepMark() override {}
    int32_t GetKeepMark() override { return 1; }
    bool CreateSpeakers() override;
};

// Story demos: speaker keys 0..3 by position (4 for any other), five valid positions; the keep mark always 0; the
// scene clears remove the speakers.
class CEventFunc_WPosSDemo final : public CEventFunc_WPos {
public:
    void SetKeepMark() override {}
    int32_t GetKeepMark() override { return 0; }
    void ClearScene() override { RemoveSpeakers(); }
    void ClearSceneAll() override { HideAll(); }
    void RemoveFirst() override { RemovePerson0(); }
    void RemoveSecond() override { RemovePerson1(); }
    bool CreateSpeakers() override;

protected:
    int32_t SpeakerKeyOf(int64_t position) const override {
        return position >= 0 && position <= 3 ? static_cast<int32_t>(position) : 4;
    }
    int64_t PositionCount() const override { return 5; }
};

// The message-line event functions of map dialogue and story demos, made on first use (with their speaker
// managers).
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
