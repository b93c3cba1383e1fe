// The keyword executors of the message layer. The message executor opens the commentary of a keyword of the line
// shown (with one keyword at once; with several it first lets the player move a highlight from keyword to keyword);
// the back-log executor does the same over the keywords drawn on the back log's page, found in the keyword position
// store. Each is a small machine of states, each state a per-frame action and two tests naming the next state; Run
// steps it once a frame.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "dialogue/keywords/base_encyclopedic_exe.h"
#include "dialogue/source/ev_src_data_manager.h"

struct MessageTextStyle;

namespace MtA {

// The executor's state record is the encyclopedic executors' own: the highlight and draw switches (set by the
// encyclopedia's link control for a step it runs), the back-log executor's opened-this-frame byte (the selecting
// byte), the selected keyword, the opened and closing signals of a step and the flags.
using KeywordExecState = rask::mt::EncyclopedicExeState;

// The keyword highlight's rectangle.
struct KeywordRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool IsEmpty() const { return x == 0 && y == 0 && width == 0 && height == 0; }
};

// A link executor of the encyclopedia's link control: its links are the keywords, its page the commentary.
class KeywordExec : public rask::mt::BaseEncyclopedicExe {
public:
    static constexpr uint32_t kCommentaryShown = kPageShown;
    static constexpr uint32_t kEntered = kHighlightActive;
    static constexpr int32_t kMaxRows = 11;
    static constexpr int32_t kRunIdle = 1;
    static constexpr int32_t kRunGoing = 2;

    enum StateId : int8_t { kIdle = 0, kEnter, kLoad, kView, kList, kListLoad, kListView, kStateCount };
    using Action = void (*)(KeywordExec&);
    using Test = bool (*)(KeywordExec&);
    struct StateRecord {
        Action action = nullptr;
        Test test1 = nullptr;
        StateId next1 = kIdle;
        Test test2 = nullptr;
        StateId next2 = kIdle;
    };

    static KeywordExec* Instance();
    static void DestroyInstance();

    // One step over the current command record: 1 when the executor is idle after it, 2 while it runs.
    int32_t Run(const EvSrcRecord* record);
    // Not idle.
    bool IsRunning() const { return current_ >= 0 && current_ != kIdle; }
    // Forgets the current state; the selection goes back to the first keyword.
    void OnReset() override;

    // The link executor's operations over the keywords: the message is the line's command record.
    bool IsBusy() override { return IsRunning(); }
    int32_t GetLinkCount() override { return Count(); }
    int32_t GetRawLinkCount() override { return Count(); }
    void RestartHighlight() override { ResetHighlight(); }
    bool DrawLinkHighlight(int32_t index, void*) override { return DrawHighlightAt(index, false); }
    bool GetLinkRect(int32_t index, void*, float& left, float& top, float& right, float& bottom) override;
    int Run(void* message) override { return Run(static_cast<const EvSrcRecord*>(message)); }

    // The keywords of the held line.
    virtual int32_t Count();
    void ResetHighlight() { highlight_ = {}; }
    // The keyword widget over the highlight rectangle, in the widget's preset colour whether dimmed or not: the
    // flag is the callers' (the list draws it undimmed) and changes neither colour nor place.
    virtual void DrawHighlight(bool dim);
    // (x0, y0, x1, y1) of the highlight; false while none can be drawn.
    virtual bool GetHighlightRect(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1);
    virtual const char* GetCommentary(int32_t n);
    virtual const char* GetTitle(int32_t n);
    // The same for keyword n, selected for the call; false (nothing drawn) when n is not below the count.
    bool DrawHighlightAt(int32_t n, bool dim);
    bool GetHighlightRectAt(int32_t n, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1);

    // The per-frame actions of the states.
    void EnterList();
    void ShowCommentary();
    // Moves the selection by the two tests' results (next first), wrapping; false when it did not move.
    bool StepSelection(bool next, bool previous);
    // The view of a commentary: its first line at 0, the rows that fit the commentary style's box (at most 11),
    // its line count.
    void PrepareCommentary(const char* text);
    // The open test, evaluated once a step: the open action or a short click, key 5 let through and the current
    // record taken by the keyword holder; then the highlight is reset and the open sound plays.
    bool IsOpenKey();

    int32_t Selected() const { return State().selected; }
    bool HasOpened() const { return State().openedFlag != 0; }
    bool IsClosing() const { return State().closedFlag != 0; }
    // The current state, kStateCount when none.
    StateId CurrentState() const { return current_ >= 0 ? static_cast<StateId>(current_) : kStateCount; }
    int32_t FirstLine() const { return firstLine_; }
    int32_t Rows() const { return rows_; }
    int32_t TotalLines() const { return totalLines_; }
    bool OpenedByClick() const { return mouseOpened_; }
    const EvSrcRecord* Record() const { return record_; }

protected:
    KeywordExec() = default;
    virtual std::span<const StateRecord, kStateCount> States() const;
    // The open action or a short click, as both executors read it.
    static bool IsOpenInput(bool& clicked);
    void PrepareSelected() { PrepareCommentary(GetCommentary(State().selected)); }

    KeywordRect highlight_;
    bool mouseOpened_ = false;

private:
    const MessageTextStyle& ChooseStyle() const;
    void ScrollCommentary();

    int8_t current_ = -1;  // none
    int8_t openResult_ = -1;  // not yet evaluated in this step
    const EvSrcRecord* record_ = nullptr;
    uint16_t firstLine_ = 0;
    uint16_t rows_ = 0;
    uint16_t totalLines_ = 0;

    friend struct MessageKeywordTests;
};

// The commentary window's marker: it has no behaviour; it exists while the message executor does (made with it when
// missing, deleted with it).
class KeywordCommentaryWindow {
public:
    static KeywordCommentaryWindow* Instance();
    static bool Exists();
    static void DestroyInstance();
};

class KeywordExecAtBackLog : public KeywordExec {
public:
    static KeywordExecAtBackLog* Instance();
    static void DestroyInstance();

    // Also forgets the opened count and the entered state.
    void OnReset() override;
    // The y of stored position n, for n below the stored count: the back log orders its links by it.
    bool GetLinkSortKey(int32_t index, float& key) override;
    // The stored positions in use.
    int32_t Count() override;
    // Stored position n's highlight; the selected one's by DrawHighlight.
    void DrawHighlight(bool dim) override;
    bool GetHighlightRect(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) override;
    const char* GetCommentary(int32_t n) override;
    const char* GetTitle(int32_t n) override;
    // y of stored position n when n is below the count opened with.
    bool GetPositionY(int32_t n, int32_t& y) const;

    // The open test: the open action or a click, key 23, at least one stored position and every one present; it
    // keeps the count and whether a click opened it. True when one position is stored or a click opened it.
    bool TryOpen();
    int32_t OpenedCount() const { return openedCount_; }

protected:
    KeywordExecAtBackLog() = default;
    std::span<const StateRecord, kStateCount> States() const override;

private:
    KeywordRect StoredRect(int32_t n) const;
    int32_t openedCount_ = 0;

    friend struct MessageKeywordTests;
};

}  // namespace MtA
