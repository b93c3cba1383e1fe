/*
 * Runs the keyword display of a message line, and of the back log, as a small state machine driven
 * once per Run call. A table row gives each state an action and up to two tests; the tests read
 * input, play sounds and raise the opened and closed signals, and the first to succeed picks the
 * next state. The message executor takes its keywords from the holder, filled when the open input
 * is accepted, while the back-log executor takes them from the stored positions and supplies its
 * own table. Both share the selection, the scroll position and the commentary drawing.
 */
#include "dialogue/keywords/message_keyword_exec.h"

#include <memory>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "data/roster/roster_services.h"
#include "data/roster/wrap_keyword_windows.h"
#include "data/scenario/sdemo_window_position.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/keywords/keyword_holder.h"
#include "dialogue/keywords/save_keyword_pos.h"
#include "dialogue/sound/message_sound.h"
#include "dialogue/state/global_stuff.h"
#include "dialogue/state/mouse_queries.h"
#include "dialogue/state/run_state.h"
#include "dialogue/text/message_layout.h"
#include "dialogue/text/message_text_style.h"
#include "dialogue/widgets/widget_factory.h"
#include "dialogue/windows/talk_window_skin.h"
#include "draw2d/text/text_style.h"

namespace {

using MtA::KeywordExec;
using MtA::KeywordExecAtBackLog;

std::unique_ptr<KeywordExec> g_messageExec;
std::unique_ptr<KeywordExecAtBackLog> g_backLogExec;
std::unique_ptr<MtA::KeywordCommentaryWindow> g_commentaryWindow;

// Sound effects of the executors.
constexpr int32_t kSeMove = 5;
constexpr int32_t kSeCancel = 7;
constexpr int32_t kSeOpen = 18;

constexpr int32_t kKeywordWindowKind = 2;
// Added to the highlight's y when the window stands at a low position and the scenario demo's
// position flag is clear; see GetHighlightRect.
constexpr int32_t kLoweredWindowOffset = 360;

// The commentary's scroll arrows, in the 1920 x 1080 mouse space.
constexpr float kArrowLeft = 1.78f * 960.0f;
constexpr float kArrowRight = 1.84f * 960.0f;
// The factors are multiples of half the screen, 0 at the top and 2 at the bottom. The up arrow
// thus spans y 167.4 to 232.2 and the down arrow 869.4 to 934.2, both between x 1708.8 and 1766.4.
constexpr float kUpArrowTop = 0.31f * 540.0f;
constexpr float kUpArrowBottom = 0.43f * 540.0f;
constexpr float kDownArrowTop = 1.61f * 540.0f;
constexpr float kDownArrowBottom = 1.73f * 540.0f;

bool Triggered(int action) { return GetInputManager().IsTriggered(action); }
bool Repeated(int action) { return GetInputManager().IsRepeated(action); }

// The left button pressed this frame or held long with the pointer inside the arrow.
bool PressedOnArrow(float top, float bottom) {
    return MtA::IsLeftPressedOrLongHeld() && MtA::IsPointerInside(kArrowLeft, kArrowRight, top, bottom);
}

// The open action triggered again, never while a bonus scenario runs.
bool IsOpenActionTriggeredAgain() { return !vela::mt::IsCurrentBonusScenario() && Triggered(kActionBacklog); }

// These positions select the alternative text style and, in GetHighlightRect, the lowered
// highlight.
bool IsWindowPositionLow(int32_t position) { return position == 0 || position == 5 || position == 10; }

// ---- the message executor's tests

bool Always(KeywordExec&) { return true; }

// The open action on a line with keywords: one keyword (or a click) opens its commentary, several the list.
bool OpenSingle(KeywordExec& e) { return e.IsOpenKey() && (e.Count() == 1 || e.OpenedByClick()); }
// Reached only after OpenSingle has failed, so a click does not get here even when the line has
// several keywords.
bool OpenList(KeywordExec& e) { return e.IsOpenKey() && e.Count() > 1; }

bool Confirm(KeywordExec& e) {
    // A single keyword or a click has already made the choice, so the test passes at once and
    // without the sound. Otherwise the open action must be triggered again while the list is up.
    if (e.Count() != 1 && !e.OpenedByClick()) {
        if (!IsOpenActionTriggeredAgain() || !MtA::IsKeyAllowed(6)) return false;
        PlaySeIfEnabled(kSeMove);
    }
    e.PrepareCommentary(e.GetCommentary(e.Selected()));
    e.State().openedFlag = 1;
    return true;
}

// Succeeds on every call, so Load lasts one run. It prepares the line counts that View needs,
// because the step from Enter to Load goes through Always, which prepares nothing.
bool Refresh(KeywordExec& e) {
    e.PrepareCommentary(e.GetCommentary(e.Selected()));
    e.State().openedFlag = 1;
    return true;
}

// Unlike CloseWith this leaves closedFlag alone: no commentary was open, so leaving the list
// raises no closed signal.
bool CancelList(KeywordExec&) {
    if (!Triggered(kActionCancel) || !MtA::IsKeyAllowed(11)) return false;
    PlaySeIfEnabled(kSeCancel);
    return true;
}

// Shared by the closing tests of both tables, which differ only in the key number that must be
// allowed. The flag it raises lasts until the next Run clears it.
bool CloseWith(KeywordExec& e, int32_t key) {
    if (!Triggered(kActionCancel) || !MtA::IsKeyAllowed(key)) return false;
    e.State().closedFlag = 1;
    PlaySeIfEnabled(kSeCancel);
    return true;
}
bool Close(KeywordExec& e) { return CloseWith(e, 12); }

void EnterList(KeywordExec& e) { e.EnterList(); }
void ShowCommentary(KeywordExec& e) { e.ShowCommentary(); }

// Columns are the action, the first test with its next state, and the second test with its next
// state. A line with three keywords opened by key goes Idle, List, ListLoad, ListView, and closing
// returns it to List; one with a single keyword goes Idle, Enter, Load, View, and closing ends at
// Idle.
constexpr std::array<KeywordExec::StateRecord, KeywordExec::kStateCount> kMessageStates = {{
    /* Idle */ {nullptr, OpenSingle, KeywordExec::kEnter, OpenList, KeywordExec::kList},
    /* Enter */ {EnterList, Always, KeywordExec::kLoad, nullptr, KeywordExec::kIdle},
    /* Load */ {ShowCommentary, Refresh, KeywordExec::kView, nullptr, KeywordExec::kIdle},
    /* View */ {ShowCommentary, nullptr, KeywordExec::kIdle, Close, KeywordExec::kIdle},
    /* List */ {EnterList, Confirm, KeywordExec::kListLoad, CancelList, KeywordExec::kIdle},
    /* ListLoad */ {ShowCommentary, Always, KeywordExec::kListView, nullptr, KeywordExec::kIdle},
    /* ListView */ {ShowCommentary, nullptr, KeywordExec::kIdle, Close, KeywordExec::kList},
}};

// ---- the back-log executor's tests

KeywordExecAtBackLog& AtBackLog(KeywordExec& e) { return static_cast<KeywordExecAtBackLog&>(e); }

bool BackLogOpen(KeywordExec& e) { return AtBackLog(e).TryOpen(); }

bool BackLogOpenList(KeywordExec& e) {
    // Relies on BackLogOpen having run just before as the first test: TryOpen sets selecting and
    // the opened count, then returns false when several entries were opened by key.
    return e.State().selecting != 0 && AtBackLog(e).OpenedCount() > 1 && !e.OpenedByClick();
}

// The confirm test; then the stored entry's source record goes to the holder, which raises the opened signal when
// it takes it.
bool BackLogSelect(KeywordExec& e) {
    if (!Confirm(e)) return false;
    // Confirm has raised the signal already, so it is taken back until the holder accepts the
    // source record. The result is true either way: the view state is entered even when no signal
    // is raised.
    e.State().openedFlag = 0;
    const MtA::SavedKeywordPos* entry = MtA::CSaveKeywordPos::Instance()->Get(e.Selected());
    if (entry != nullptr && MtA::KeywordHolderAtEvent::Instance()->SetRecord(entry->source)) e.State().openedFlag = 1;
    return true;
}

bool BackLogLeave(KeywordExec& e) {
    // As the second test of Enter this succeeds whenever the selection does not, so Enter lasts
    // one run and the failed opening is reported as closed.
    e.State().closedFlag = 1;
    return true;
}

bool BackLogCancelList(KeywordExec& e) {
    if (!CancelList(e)) return false;
    PlaySeIfEnabled(kSeCancel);
    return true;
}

bool BackLogCloseView(KeywordExec& e) { return CloseWith(e, 24); }
bool BackLogCloseListView(KeywordExec& e) { return CloseWith(e, 25); }

constexpr std::array<KeywordExec::StateRecord, KeywordExec::kStateCount> kBackLogStates = {{
    /* Idle */ {nullptr, BackLogOpen, KeywordExec::kEnter, BackLogOpenList, KeywordExec::kList},
    /* Enter */ {EnterList, BackLogSelect, KeywordExec::kView, BackLogLeave, KeywordExec::kIdle},
    /* Load: unused */ {nullptr, nullptr, KeywordExec::kIdle, nullptr, KeywordExec::kIdle},
    /* View */ {ShowCommentary, nullptr, KeywordExec::kIdle, BackLogCloseView, KeywordExec::kIdle},
    /* List */ {EnterList, BackLogSelect, KeywordExec::kListView, BackLogCancelList, KeywordExec::kIdle},
    /* ListLoad: unused */ {nullptr, nullptr, KeywordExec::kIdle, nullptr, KeywordExec::kIdle},
    /* ListView */ {ShowCommentary, nullptr, KeywordExec::kIdle, BackLogCloseListView, KeywordExec::kList},
}};

}  // namespace

namespace MtA {

// ---- the message executor

KeywordExec* KeywordExec::Instance() {
    // The commentary window is created and destroyed together with the message executor. The
    // back-log executor does neither.
    if (g_messageExec == nullptr) {
        g_messageExec.reset(new KeywordExec());
        KeywordCommentaryWindow::Instance();
    }
    return g_messageExec.get();
}

void KeywordExec::DestroyInstance() {
    g_messageExec.reset();
    KeywordCommentaryWindow::DestroyInstance();
}

KeywordCommentaryWindow* KeywordCommentaryWindow::Instance() {
    if (g_commentaryWindow == nullptr) g_commentaryWindow = std::make_unique<KeywordCommentaryWindow>();
    return g_commentaryWindow.get();
}

bool KeywordCommentaryWindow::Exists() { return g_commentaryWindow != nullptr; }

void KeywordCommentaryWindow::DestroyInstance() { g_commentaryWindow.reset(); }

std::span<const KeywordExec::StateRecord, KeywordExec::kStateCount> KeywordExec::States() const {
    return kMessageStates;
}

int32_t KeywordExec::Run(const EvSrcRecord* record) {
    // The two signals and the commentary flag describe one run only, so a caller must read them
    // before the next call.
    State().openedFlag = 0;
    State().closedFlag = 0;
    State().flags &= ~kCommentaryShown;
    // -1 means that the open input has not been judged in this run; IsOpenKey fills it in once.
    openResult_ = -1;
    record_ = record;
    // OnReset leaves -1 behind, so a run after an idle one starts again from the Idle row.
    if (current_ < 0) current_ = kIdle;
    const StateRecord& state = States()[static_cast<std::size_t>(current_)];
    // The action runs before the tests, so a state is still drawn in the run that leaves it. At
    // most one transition is made per run: the second test is not called when the first succeeds,
    // which matters because tests have side effects.
    if (state.action != nullptr) state.action(*this);
    if (state.test1 != nullptr && state.test1(*this)) {
        current_ = state.next1;
    } else if (state.test2 != nullptr && state.test2(*this)) {
        current_ = state.next2;
    }
    // Ending in Idle resets the selection to the first keyword, whether something was just closed
    // or nothing was opened at all.
    if (current_ != kIdle) return kRunGoing;
    OnReset();
    return kRunIdle;
}

void KeywordExec::OnReset() {
    current_ = -1;
    State().selected = 0;
    ResetHighlight();
}

bool KeywordExec::IsOpenInput(bool& clicked) {
    // clicked is set even when the key was triggered too, so an opening with both counts as opened
    // by click.
    clicked = MtA::IsMouseInputOn() && (GetMouseState().buttonsClicked & 1u) != 0;
    return Triggered(kActionBacklog) || clicked;
}

bool KeywordExec::IsOpenKey() {
    // OpenSingle and OpenList both ask in the same run. Keeping the answer makes the sound play
    // once and the holder take the record once.
    if (openResult_ < 0) {
        bool clicked = false;
        // SetRecord stands last because it replaces what the holder keeps: without open input or
        // with the key not allowed, the previous record stays. It also rejects a line without
        // keywords, so an accepted opening has a count of at least 1.
        const bool open =
            IsOpenInput(clicked) && IsKeyAllowed(5) && KeywordHolderAtEvent::Instance()->SetRecord(record_);
        if (open) {
            mouseOpened_ = clicked;
            ResetHighlight();
            PlaySeIfEnabled(kSeOpen);
        }
        openResult_ = open ? 1 : 0;
    }
    return openResult_ == 1;
}

// Slot 0 is the only one that SetRecord fills, so the message executor reads its count, titles and
// commentaries there.
int32_t KeywordExec::Count() { return KeywordHolderAtEvent::Instance()->Count(0); }

const char* KeywordExec::GetCommentary(int32_t n) { return KeywordHolderAtEvent::Instance()->GetCommentary(0, n); }
const char* KeywordExec::GetTitle(int32_t n) { return KeywordHolderAtEvent::Instance()->GetTitle(0, n); }

void KeywordExec::EnterList() {
    State().flags |= kEntered;
    // Drawn before the input is read, so a moved selection shows its highlight from the next run.
    DrawHighlight(false);
    const bool next = (Triggered(kActionRight) || Triggered(kActionDown) || Triggered(kActionNext)) && IsKeyAllowed(7);
    const bool previous =
        (Triggered(kActionLeft) || Triggered(kActionUp) || Triggered(kActionPrevious)) && IsKeyAllowed(9);
    StepSelection(next, previous);
}

bool KeywordExec::StepSelection(bool next, bool previous) {
    const int32_t count = Count();
    // With fewer than two keywords there is nowhere to move. True is returned only for a real
    // move, which tells ShowCommentary to prepare the new text.
    if (count < 2 || (!next && !previous)) return false;
    int32_t selected = State().selected;
    // The selection wraps: with three keywords, next goes from 2 to 0 and previous from 0 to 2.
    // Next wins when both are asked for.
    if (next) {
        selected = selected + 1 >= count ? 0 : selected + 1;
    } else {
        selected = selected <= 0 ? count - 1 : selected - 1;
    }
    State().selected = static_cast<uint8_t>(selected);
    // The cached rectangle belongs to the old selection and has to be worked out again.
    ResetHighlight();
    PlaySeIfEnabled(kSeMove);
    return true;
}

void KeywordExec::PrepareCommentary(const char* text) {
    // Cleared before the null test, so a locked or missing commentary leaves no lines and both
    // scroll marks off.
    firstLine_ = rows_ = totalLines_ = 0;
    if (text == nullptr) return;
    const MessageTextStyle* style = GetCommentaryTextStyle();
    const int32_t pitch = style != nullptr ? style->Pitch1() : 0;
    // Only whole rows count: a box 400 high with a pitch of 48 gives 8. A missing style or a pitch
    // of 0 gives no rows instead of a division by zero.
    int32_t rows = pitch > 0 && style != nullptr ? style->BoxHeight() / pitch : 0;
    if (rows < 0) rows = 0;
    if (rows > kMaxRows) rows = kMaxRows;
    rows_ = static_cast<uint16_t>(rows);
    totalLines_ = static_cast<uint16_t>(CountTextLines(text));
}

void KeywordExec::ShowCommentary() {
    State().flags |= kCommentaryShown;
    // Only the next and previous actions change the keyword here. Up and down, which also move the
    // selection in EnterList, scroll the commentary instead.
    const bool next = Triggered(kActionNext) && IsKeyAllowed(8);
    const bool previous = !next && Triggered(kActionPrevious) && IsKeyAllowed(10);
    // The new keyword's line counts must be in place before the drawing below reads them.
    if (StepSelection(next, previous)) PrepareSelected();

    const char* commentary = GetCommentary(State().selected);
    if (State().noDraw == 0) {
        DrawKeywordWindowFrame(GetTitle(State().selected), firstLine_ > 0 ? 1 : 0,
                               firstLine_ + rows_ < totalLines_ ? 1 : 0);
        if (commentary != nullptr) {
            int32_t x = 0, y = 0, step = 0;
            vela::mt::GetKeywordWindowAnchorByKind(x, y, step, kKeywordWindowKind);
            vela::mt::DrawKeywordWindowByKind(kKeywordWindowKind);
            DrawTextLines(commentary, firstLine_, firstLine_ + rows_ - 1, static_cast<float>(x),
                          static_cast<float>(y), static_cast<float>(step));
        }
    }
    // Scrolling comes after drawing, so it shows from the next run, and it works even while noDraw
    // holds the drawing back.
    if (commentary != nullptr) ScrollCommentary();
}

void KeywordExec::ScrollCommentary() {
    const MouseState& mouse = GetMouseState();
    const bool down = (Repeated(kActionDown) || (MtA::IsMouseInputOn() && mouse.wheel < 0) ||
                       PressedOnArrow(kDownArrowTop, kDownArrowBottom)) &&
                      IsKeyAllowed(21);
    // Down wins over up, and returns even at the end of the text. The first line stops at the
    // total less the rows: 12 lines in 5 rows stop at 7.
    if (down) {
        if (firstLine_ + rows_ < totalLines_) ++firstLine_;
        return;
    }
    const bool up =
        (Repeated(kActionUp) || (MtA::IsMouseInputOn() && mouse.wheel > 0) || PressedOnArrow(kUpArrowTop, kUpArrowBottom)) &&
        IsKeyAllowed(22);
    if (up && firstLine_ > 0) --firstLine_;
}

const MessageTextStyle& KeywordExec::ChooseStyle() const {
    // Without a record the low style is used.
    const bool low = record_ == nullptr || IsWindowPositionLow(EvSrcTypeOf(record_));
    if ((State().flags & kStoryDemo) != 0) return low ? *GetDemoBodyStyleA() : *GetDemoBodyStyleB();
    return low ? *GetMapBodyStyleAlt() : *GetMapBodyStyle();
}

bool KeywordExec::GetHighlightRect(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) {
    // The rectangle is worked out once per selection and kept until ResetHighlight. If the word
    // cannot be located it stays empty, and the next call tries again.
    if (highlight_.IsEmpty()) {
        KeywordHolderAtEvent& holder = *KeywordHolderAtEvent::Instance();
        KeywordPosition at;
        if (holder.Locate(0, State().selected, at)) {
            const MessageTextStyle& style = ChooseStyle();
            const char* word = holder.GetWord(0, State().selected);
            highlight_.x = style.x + at.column * style.Spacing1();
            float placed = 0;
            // A position stored for this keyword slot replaces the x reckoned from the column,
            // which assumes that every character before the word is one spacing wide.
            if (GetKeywordSlotPosition(State().selected, placed)) highlight_.x = static_cast<int32_t>(placed);
            highlight_.y = style.y + at.line * style.Pitch1() + 1;
            const int32_t measured = MeasureTextWidthWithSize(
                word, static_cast<float>(style.Width1()), static_cast<float>(style.sizes[MessageTextStyle::kHeight1]),
                static_cast<float>(style.Spacing1()), static_cast<float>(style.Pitch1()));
            // When measuring gives nothing, the width is the word's character count times the
            // spacing: 4 characters at 30 give 120.
            highlight_.width = measured > 0 ? measured : at.length * style.Spacing1();
            highlight_.height = style.sizes[MessageTextStyle::kHeight1] + 1;
        }
    }
    // The shift goes to a copy. Adding it to highlight_ would lower the cached rectangle by
    // another 360 on each call.
    KeywordRect rect = highlight_;
    if (!rask::mt::SDemoWindowPositionInfo::Instance()->GetPositionFlag() && record_ != nullptr &&
        IsWindowPositionLow(EvSrcTypeOf(record_))) {
        rect.y += kLoweredWindowOffset;
    }
    x0 = rect.x;
    y0 = rect.y;
    x1 = rect.x + rect.width;
    y1 = rect.y + rect.height;
    return true;
}

void KeywordExec::DrawHighlight(bool) {
    if (State().noHighlight != 0 || State().noDraw != 0) return;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    GetHighlightRect(x0, y0, x1, y1);
    if (vela::mt::Widget* widget = vela::mt::WidgetFactory::Instance()->GetKeywordHighlightWidget()) {
        widget->DrawRect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                         static_cast<float>(y1));
    }
}

bool KeywordExec::DrawHighlightAt(int32_t n, bool dim) {
    if (n < 0 || n >= Count()) return false;
    const uint8_t selected = State().selected;
    // GetHighlightRect knows only the current selection, so n is put in its place for the draw and
    // the old one restored. The cache is dropped both times, or one keyword's rectangle would be
    // used for the other.
    State().selected = static_cast<uint8_t>(n);
    ResetHighlight();
    DrawHighlight(dim);
    State().selected = selected;
    ResetHighlight();
    return true;
}

bool KeywordExec::GetLinkRect(int32_t index, void*, float& left, float& top, float& right, float& bottom) {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // An index outside the list returns false and leaves the four outputs untouched.
    if (!GetHighlightRectAt(index, x0, y0, x1, y1)) return false;
    left = static_cast<float>(x0);
    top = static_cast<float>(y0);
    right = static_cast<float>(x1);
    bottom = static_cast<float>(y1);
    return true;
}

bool KeywordExec::GetHighlightRectAt(int32_t n, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) {
    if (n < 0 || n >= Count()) return false;
    const uint8_t selected = State().selected;
    State().selected = static_cast<uint8_t>(n);
    // Needed for the same reason as in DrawHighlightAt: the cache does not record which keyword it
    // belongs to.
    ResetHighlight();
    const bool result = GetHighlightRect(x0, y0, x1, y1);
    State().selected = selected;
    ResetHighlight();
    return result;
}

// ---- the back-log executor

KeywordExecAtBackLog* KeywordExecAtBackLog::Instance() {
    if (g_backLogExec == nullptr) g_backLogExec.reset(new KeywordExecAtBackLog());
    return g_backLogExec.get();
}

void KeywordExecAtBackLog::DestroyInstance() { g_backLogExec.reset(); }

std::span<const KeywordExec::StateRecord, KeywordExec::kStateCount> KeywordExecAtBackLog::States() const {
    return kBackLogStates;
}

void KeywordExecAtBackLog::OnReset() {
    KeywordExec::OnReset();
    // A count of 0 makes GetPositionY refuse every index until the next opening.
    openedCount_ = 0;
    State().flags &= ~kEntered;
}

bool KeywordExecAtBackLog::GetLinkSortKey(int32_t index, float& key) {
    if (index < 0 || index >= Count()) return false;
    const SavedKeywordPos* entry = CSaveKeywordPos::Instance()->Get(index);
    if (entry == nullptr) return false;
    // The key is the stored height on the screen, so sorting by it orders the links vertically.
    key = static_cast<float>(entry->y);
    return true;
}

int32_t KeywordExecAtBackLog::Count() { return CSaveKeywordPos::Instance()->Count(); }

bool KeywordExecAtBackLog::TryOpen() {
    // Cleared first, so that every early return below also keeps BackLogOpenList from succeeding.
    State().selecting = 0;
    bool clicked = false;
    if (!IsOpenInput(clicked) || !IsKeyAllowed(23)) return false;
    const CSaveKeywordPos& store = *CSaveKeywordPos::Instance();
    const int32_t count = store.Count();
    if (count < 1) return false;
    for (int32_t n = 0; n < count; ++n) {
        // One missing entry blocks the whole opening, before the sound is played or any count is
        // kept.
        if (store.Get(n) == nullptr) return false;
    }
    openedCount_ = count;
    mouseOpened_ = clicked;
    ResetHighlight();
    PlaySeIfEnabled(kSeOpen);
    State().selecting = 1;
    // Three entries opened by key return false with selecting at 1, which sends the executor to
    // the list. One entry, or a click, returns true and goes to Enter.
    return count == 1 || clicked;
}

bool KeywordExecAtBackLog::GetPositionY(int32_t n, int32_t& y) const {
    // Checked against the count taken at opening, not the store's present one; the entry itself
    // may still be missing, hence the null test.
    if (n < 0 || n >= openedCount_) return false;
    const SavedKeywordPos* entry = CSaveKeywordPos::Instance()->Get(n);
    if (entry == nullptr) return false;
    y = entry->y;
    return true;
}

KeywordRect KeywordExecAtBackLog::StoredRect(int32_t n) const {
    KeywordRect rect;
    const SavedKeywordPos* entry = CSaveKeywordPos::Instance()->Get(n);
    if (entry == nullptr) return rect;
    const MessageTextStyle* style = GetBackLogTextStyle();
    rect.x = entry->x;
    rect.y = entry->y + 3;
    // A stored width is preferred. Otherwise length is halved in whole numbers before the
    // multiplication: length 7 with spacing 20 gives 3 * 20 = 60, not 70.
    rect.width = entry->width != 0 ? entry->width : entry->length / 2 * entry->charSpacing;
    rect.height = (style != nullptr ? style->sizes[MessageTextStyle::kHeight1] : 0) + 2;
    return rect;
}

bool KeywordExecAtBackLog::GetHighlightRect(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) {
    // Read from the store on each call, so the cached highlight_ plays no part here.
    const KeywordRect rect = StoredRect(Selected());
    x0 = rect.x;
    y0 = rect.y;
    x1 = rect.x + rect.width;
    y1 = rect.y + rect.height;
    return true;
}

void KeywordExecAtBackLog::DrawHighlight(bool) {
    // ShowCommentary raises the flag and Run clears it, so the highlight is held back once the
    // commentary has been shown in the current run.
    if ((State().flags & kCommentaryShown) != 0 || State().noHighlight != 0) return;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    GetHighlightRect(x0, y0, x1, y1);
    if (vela::mt::Widget* widget = vela::mt::WidgetFactory::Instance()->GetKeywordHighlightWidget()) {
        widget->DrawRect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                         static_cast<float>(y1));
    }
}

const char* KeywordExecAtBackLog::GetCommentary(int32_t n) {
    // Works on the stored keyword record directly, not on the holder's slots, yet passes through
    // the same lock and first-clear tests.
    return KeywordHolderAtEvent::GetRecordCommentary(CSaveKeywordPos::Instance()->GetKeywordRecord(n));
}

const char* KeywordExecAtBackLog::GetTitle(int32_t n) {
    return KeywordHolderAtEvent::GetRecordTitle(CSaveKeywordPos::Instance()->GetKeywordRecord(n));
}

}  // namespace MtA


void SetMessageKeywordStoryDemoFlag(bool on) {
    // Instance creates the executor and its commentary window if they do not exist yet. The flag
    // stays set across runs and decides in ChooseStyle between the demo and the map text styles.
    uint32_t& flags = MtA::KeywordExec::Instance()->State().flags;
    flags = on ? flags | MtA::KeywordExec::kStoryDemo : flags & ~MtA::KeywordExec::kStoryDemo;
}
void DestroyMessageKeywordExec() { MtA::KeywordExec::DestroyInstance(); }
void DestroyKeywordExecAtBackLog() { MtA::KeywordExecAtBackLog::DestroyInstance(); }
