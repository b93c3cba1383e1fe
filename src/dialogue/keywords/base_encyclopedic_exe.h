// The base of the encyclopedic executors: a small step machine that makes one family of links in a message window
// operable (counts them, says where each lies, highlights the selected one, opens and closes its page). The state
// record holds the highlight and draw switches, the selection and the opened / closed signals of the step, and the
// flag word (bit 0 story demo, bit 1 page shown, bit 2 highlight active).
#pragma once
#include <cstdint>

namespace rask::mt {

struct EncyclopedicExeState {
    uint8_t noHighlight = 0;
    uint8_t noDraw = 0;
    uint8_t selecting = 0;
    uint8_t selected = 0;  // read as a signed byte: negative for none
    uint8_t openedFlag = 0;
    uint8_t closedFlag = 0;
    uint32_t flags = 0;
};

class BaseEncyclopedicExe {
public:
    static constexpr uint32_t kStoryDemo = 1u << 0;
    static constexpr uint32_t kPageShown = 1u << 1;
    static constexpr uint32_t kHighlightActive = 1u << 2;

    BaseEncyclopedicExe() = default;
    virtual ~BaseEncyclopedicExe() = default;
    BaseEncyclopedicExe(const BaseEncyclopedicExe&) = delete;
    BaseEncyclopedicExe& operator=(const BaseEncyclopedicExe&) = delete;

    // OnReset, then the highlight and draw switches cleared.
    virtual void Reset();
    virtual bool IsBusy() { return false; }
    virtual bool IsPageShown() { return (state_.flags & kPageShown) != 0; }
    virtual bool IsPreviewing() { return false; }
    virtual bool PollPageShown() { return false; }
    virtual bool IsCharacterExecutor() { return false; }
    virtual bool GetLinkSortKey(int32_t, float&) { return false; }
    virtual int32_t GetLinkCount() { return 0; }
    virtual void RestartHighlight() {}
    virtual bool DrawLinkHighlight(int32_t, void*) { return false; }
    virtual bool GetLinkRect(int32_t, void*, float&, float&, float&, float&) { return false; }
    virtual bool IsSelecting() { return state_.selecting != 0; }
    virtual bool WasPageOpened() { return state_.openedFlag == 1; }
    virtual bool WasPageClosed() { return state_.closedFlag == 1; }
    virtual void ClearFlagBit2() { state_.flags &= ~kHighlightActive; }
    // One step -> 2 while the machine still runs, 1 once it has finished.
    virtual int Run(void*) { return 1; }
    virtual int32_t GetRawLinkCount() { return 0; }
    virtual void OnReset() {}

    bool GetStateByte0() const { return state_.noHighlight != 0; }
    void SetStateByte0() { state_.noHighlight = 1; }
    void ClearStateByte0() { state_.noHighlight = 0; }
    bool GetStateByte1() const { return state_.noDraw != 0; }
    void SetStateByte1() { state_.noDraw = 1; }
    void ClearStateByte1() { state_.noDraw = 0; }
    void SetStateByte2(uint8_t value) { state_.selecting = value; }
    int8_t GetStateByte3() const { return static_cast<int8_t>(state_.selected); }
    void SetStateByte3(int32_t value) { state_.selected = static_cast<uint8_t>(value); }
    void SetStateByte4(uint8_t value) { state_.openedFlag = value; }
    void SetStateByte5(uint8_t value) { state_.closedFlag = value; }
    void SetFlagBit1(bool on) { state_.flags = on ? state_.flags | kPageShown : state_.flags & ~kPageShown; }
    bool GetFlagBit0() const { return (state_.flags & kStoryDemo) != 0; }
    void SetFlagBit0() { state_.flags |= kStoryDemo; }
    void ClearFlagBit0() { state_.flags &= ~kStoryDemo; }
    bool GetFlagBit2() const { return (state_.flags & kHighlightActive) != 0; }
    void SetFlagBit2() { state_.flags |= kHighlightActive; }

    // False while the highlight is switched off, else DrawLinkHighlight.
    bool DrawLinkHighlightUnlessHidden(int32_t index, void* message);
    int RunStep(void* message) { return Run(message); }

    EncyclopedicExeState& State() { return state_; }
    const EncyclopedicExeState& State() const { return state_; }

private:
    EncyclopedicExeState state_;
};

}  // namespace rask::mt
