// The script engine of the message layer: plays one scene's command stream, one command at a time, frame by frame.
// CScriptEngine is the common base; CScriptEngine_DlgEv plays map dialogue and CScriptEngine_SDemo story demos.
// Both read through the one CEvSrcDataManager.
#pragma once
#include <array>
#include <cstdint>

#include "dialogue/engine/handler_block.h"
#include "dialogue/source/ev_src_data_manager.h"

class IEventFuncBase;
namespace ns_Mt {
class CChangeBrightness;
}
namespace vela::mt {
struct PersonDrawContext;
}
// The layout record of a message window's text (filled by GetTextLayout).
struct TextLayoutRecord;

// Engine flags.
namespace engine_flags {
inline constexpr uint32_t kBgmRequested = 1u << 0;
inline constexpr uint32_t kFadeHeld = 1u << 1;
inline constexpr uint32_t kColourFilterOn = 1u << 2;
inline constexpr uint32_t kNamesPending = 1u << 3;
inline constexpr uint32_t kTintOn = 1u << 4;
inline constexpr uint32_t kKeywordOpen = 1u << 5;
inline constexpr uint32_t kAfter82 = 1u << 7;
inline constexpr uint32_t kInputLocked = 1u << 16;
inline constexpr uint32_t kForcedAuto = 1u << 17;
inline constexpr uint32_t kKeywordRunning = 1u << 18;
inline constexpr int kMusicStopShift = 19;
inline constexpr uint32_t kMusicStopMask = 0xFu << kMusicStopShift;
inline constexpr uint32_t kInitialFlags = 1u << 21;
inline constexpr uint32_t kSectionEnded = 1u << 23;
inline constexpr uint32_t kSkipHeldTypes = 1u << 24;
inline constexpr uint32_t kBackLogFromKeyword = 1u << 25;
inline constexpr uint32_t kHoldSkipVoices = 1u << 26;
inline constexpr uint32_t kHelpDisabled = 1u << 27;
inline constexpr uint32_t kFastForwardDisabled = 1u << 28;
inline constexpr uint32_t kAutoAtSectionEnd = 1u << 29;
inline constexpr uint32_t kAwait = 1u << 30;
// Cleared by the end command and by a section end.
inline constexpr uint32_t kClearedAtEnd = kSkipHeldTypes | kBackLogFromKeyword | kHoldSkipVoices | kHelpDisabled |
                                          kFastForwardDisabled;
inline constexpr uint32_t kClearedAtSectionEnd = kFadeHeld | kKeywordOpen | kKeywordRunning | kInputLocked;
}  // namespace engine_flags

// A line whose param6 is this is shown without going into the map dialogue's recent lines.
inline constexpr int32_t kUnloggedLine = -123;

// Results of Step and Advance.
inline constexpr int32_t kStepGoOn = 1;
inline constexpr int32_t kStepEnded = 2;

// The length in frames of a fade of the given parameter: 1 -> 120, 2 -> 92, 4 -> 60, 16 -> 30, 64 -> 3, 100 and
// 101 -> 1, any other value 15.
int32_t FadeFramesOf(int32_t parameter);

class CScriptEngine {
public:
    explicit CScriptEngine(CEvSrcDataManager* source);
    virtual ~CScriptEngine();
    CScriptEngine(const CScriptEngine&) = delete;
    CScriptEngine& operator=(const CScriptEngine&) = delete;

    // Slots in order (slot 0 is the destructor).
    virtual bool IsStoryDemo() const = 0;
    virtual ns_Mt::CChangeBrightness* GetBrightnessChanger() { return nullptr; }
    virtual void Hold() { flags_ |= engine_flags::kAwait; }
    virtual void OnBackLogOpened() {}
    virtual void OnBackLogClosed() {}
    virtual IEventFuncBase* GetEventFunc() { return nullptr; }
    virtual bool Prepare(const vela::mt::PersonDrawContext* context);
    virtual void ShowMessage(const HandlerBlock& block, const EvSrcRecord& record);
    virtual bool ShowChoice(const HandlerBlock& block, const EvSrcRecord& record);
    virtual bool OnCommand19() { return false; }
    virtual bool IsBackgroundReady();
    virtual bool OnCommand33() { return false; }
    virtual bool OnCommand66() { return false; }
    virtual void HidePersons(int32_t positionMask);
    virtual void ClearScreen();
    virtual bool CheckKeyword(const vela::mt::PersonDrawContext* context);
    // Fills the layout record of the window's text style; the style's top coordinate.
    virtual float GetTextLayout(TextLayoutRecord* layout, const char* text) const = 0;
    // The skip's hook: the engine, which takes each message a skip passes over into its recent log.
    virtual EvSrcSkipHook* GetHook() { return &skipHook_; }
    virtual bool AddToRecentLog(const EvSrcRecord*) { return false; }
    virtual void OnCommand72() {}
    virtual bool WaitCommand72() { return true; }
    // Opens the back log with the record as its newest line over the stream from start; true when it opened.
    virtual bool OpenBackLogAt(const EvSrcRecord* record, const EvSrcRecord* start);
    virtual bool CheckHelpMode(const vela::mt::PersonDrawContext* context, const EvSrcRecord* record);

    // One frame; true when the scene has ended.
    bool Update(const vela::mt::PersonDrawContext* context);
    // Executes the current record; kStepEnded when the scene has ended.
    int32_t Step();
    // Moves to the next record and executes it.
    int32_t Advance();
    void RememberCurrent();
    // Stops voice channel 1 when it plays, else channel 0 when it plays.
    void StopVoices();
    // When the tint is on: the tint operation with (0, 0, 0, 128) and the flag cleared.
    void ClearTint();
    // Clears the await flag (the broadcaster's event 15).
    void ClearAwait() { flags_ &= ~engine_flags::kAwait; }

    // Whether the current command may be left this frame (its wait by type).
    bool WaitTest(const vela::mt::PersonDrawContext* context);
    // The reading modes of a frame whose command did not pass its wait: the skip to the next stop, auto-advance,
    // the back log and keyword commentaries. True when a skip reached the end of the scene.
    bool RunReadingModes(const vela::mt::PersonDrawContext* context);
    // The skip to the next stop (kind 1, 2 or 3) with the engine as the skip's hook; on success auto-advance stops
    // and its saved setting is forgotten.
    bool SkipToStop(int32_t kind);
    // Auto-advance off: mode 4 leaves the run state, the saved setting is forgotten, the speed level remembered.
    void StopAutoRun();
    // Auto-advance turned off by its own keys; true when it was.
    bool StopAutoOnKey();
    // Auto-advance switched on, or its speed changed, by the player's keys or a saved setting; true when it was.
    bool AutoRunTick(const EvSrcRecord* record);
    // The auto-run object's frame (its indicator drawn), unless the section has ended.
    void DrawAutoRun(const vela::mt::PersonDrawContext* context);

    // The reading-mode predicates of the frame.
    bool IsFastForward();
    bool IsSkipKeyTriggered();
    bool IsAdvanceKey();
    bool IsBackLogKey();
    bool IsHelpKey();
    bool IsAutoAdvanceDue() const;
    bool IsAutoSpeedKey();
    bool WantsSkipToStop();

    uint32_t Flags() const { return flags_; }
    void SetFlags(uint32_t flags) { flags_ = flags; }
    int32_t ChoiceResult() const { return choiceResult_; }
    void SetChoiceResult(int32_t result) { choiceResult_ = result; }
    int32_t Countdown() const { return countdown_; }
    int32_t FlashFrame() const { return flashFrame_; }
    uint32_t FlashColour() const { return flashColour_; }
    int32_t TimerSlot() const { return timerSlot_; }
    void SetTimerSlot(int32_t slot) { timerSlot_ = slot; }
    int32_t WaitCounter() const { return waitCounter_; }
    int32_t RepeatCountdown() const { return repeatCountdown_; }
    bool VoiceStarted(int channel) const { return channel >= 0 && channel < 2 && voiceStarted_[channel] != 0; }
    uint8_t Shown() const { return shown_; }
    void SetShown(uint8_t shown) { shown_ = shown; }
    uint8_t LongSkipPending() const { return longSkipPending_; }
    const EvSrcRecord* LastSeen() const { return lastSeen_; }
    CEvSrcDataManager* Source() const { return source_; }
    // The handler block of the record being executed.
    const HandlerBlock& Block() const { return block_; }

protected:
    void ShowMessageBase(const HandlerBlock& block, const EvSrcRecord& record);
    // The choice set up over the window's text rows; false (the scene ends) for other than one to three options.
    bool ShowChoiceBase(const HandlerBlock& block, const EvSrcRecord& record);

private:
    int32_t Execute(const EvSrcRecord& record);
    void SectionEnd(const EvSrcRecord& record);
    void ShowBackground(const HandlerBlock& block);
    void PseudoTimerWait(int32_t seconds);
    void ColourFilterOn(int32_t key, int32_t param2);
    void ColourFilterOff(int32_t param2);
    void Voice(int32_t cue, int32_t channel, bool clearOnNegative, bool broadcast);
    void Flash(uint32_t colour);
    void Vibration(const EvSrcRecord& record);
    void BustPreload(const EvSrcRecord* from);
    void ApplyChoice(const EvSrcRecord& record);
    // The event function takes the line's block; its person is met and its keywords seen unless it follows 82.
    void PresentLine(const HandlerBlock& block, const EvSrcRecord& record);
    void SetFlag(uint32_t bit, bool on) { flags_ = on ? (flags_ | bit) : (flags_ & ~bit); }
    bool Has(uint32_t bit) const { return (flags_ & bit) != 0; }
    // Waits of the type table.
    bool WaitMessage(const EvSrcRecord& record, int32_t type);
    bool WaitSectionEnd();
    bool WaitFadeHeld();
    bool WaitTimer(bool allowFastForward);
    bool WaitBgm(const EvSrcRecord& record);
    bool WaitVoice(const EvSrcRecord& record);
    bool WaitVoiceCut(const EvSrcRecord& record, int32_t type);
    bool WaitVoiceRestart(const EvSrcRecord& record);
    bool WaitAdvanceOrAuto();
    bool StepFlash(const vela::mt::PersonDrawContext* context);
    // Whether the player may act on the scene this frame: neither the back log nor the help page nor a picture.
    bool IsReadingFree() const;
    // The back log opened at the current line, updated and closed; the keyword commentary it runs.
    void BackLogStep();

    class SkipHook final : public EvSrcSkipHook {
    public:
        explicit SkipHook(CScriptEngine& engine) : engine_(engine) {}
        void AddToRecentLog(const EvSrcRecord* record) override { engine_.AddToRecentLog(record); }

    private:
        CScriptEngine& engine_;
    };

    int32_t waitCounter_ = 20;
    int32_t choiceResult_ = -1;
    int32_t countdown_ = 0;
    int32_t flashFrame_ = -1;
    int32_t repeatCountdown_ = 6;
    uint32_t flashColour_ = 0x111111;
    const EvSrcRecord* lastSeen_ = nullptr;
    int32_t timerSlot_ = 0xFFFF;
    std::array<uint8_t, 2> voiceStarted_{};
    uint32_t flags_ = engine_flags::kInitialFlags;
    uint8_t shown_ = 0;
    uint8_t longSkipPending_ = 0;
    CEvSrcDataManager* source_ = nullptr;
    HandlerBlock block_;
    // The type of the record stepped last. A type, not the record: the record belongs to a scene's data, which a
    // later scene's load frees or replaces.
    int32_t previousType_ = kEvSrcNone;
    bool fastForward_ = false;
    // Fast-forward as the wait test found it this frame.
    bool waitFastForward_ = false;
    SkipHook skipHook_{*this};
};

class CScriptEngine_DlgEv final : public CScriptEngine {
public:
    using CScriptEngine::CScriptEngine;
    bool IsStoryDemo() const override { return false; }
    ns_Mt::CChangeBrightness* GetBrightnessChanger() override;
    void Hold() override {}
    void OnBackLogOpened() override;
    void OnBackLogClosed() override;
    IEventFuncBase* GetEventFunc() override;
    void ShowMessage(const HandlerBlock& block, const EvSrcRecord& record) override;
    bool ShowChoice(const HandlerBlock& block, const EvSrcRecord& record) override;
    float GetTextLayout(TextLayoutRecord* layout, const char* text) const override;
    bool AddToRecentLog(const EvSrcRecord* record) override;
    bool OpenBackLogAt(const EvSrcRecord* record, const EvSrcRecord* start) override;
};

class CScriptEngine_SDemo final : public CScriptEngine {
public:
    using CScriptEngine::CScriptEngine;
    bool IsStoryDemo() const override { return true; }
    ns_Mt::CChangeBrightness* GetBrightnessChanger() override;
    IEventFuncBase* GetEventFunc() override;
    bool Prepare(const vela::mt::PersonDrawContext* context) override;
    void ClearScreen() override;
    float GetTextLayout(TextLayoutRecord* layout, const char* text) const override;
};
