/*
 * Runs the back log for one frame at a time: Step reads the key table, a handler moves the
 * position kept in CBackLogData, and the window lays out and draws the lines from that position.
 * The window keeps no scroll position of its own; it rebuilds its line list from the log at each
 * update. Open must succeed before Step does anything, and the close key or missing parts lead to
 * Close. The free functions at the end work on the one shared instance.
 */
#include "dialogue/backlog/back_log.h"

#include <cstring>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "base/utf8.h"
#include "data/exchange/exchange_hooks.h"
#include "data/services/story_services.h"
#include "data/providers/broadcaster.h"
#include "dialogue/encyclopedia_calls.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/keywords/keyword_holder.h"
#include "dialogue/keywords/save_keyword_pos.h"
#include "dialogue/name_replace.h"
#include "dialogue/state/mouse_queries.h"
#include "dialogue/state/run_state.h"
#include "dialogue/text/abs_text.h"
#include "dialogue/text/message_layout.h"
#include "dialogue/text/message_text_style.h"
#include "dialogue/windows/talk_window_skin.h"

namespace {

std::unique_ptr<ns_Mt::CBackLog> g_backLog;

constexpr int32_t kCharacterNameEvent = 3;

// The scroll arrows of the page, in the 1920 x 1080 mouse space.
constexpr float kArrowLeft = 1660.8f;
constexpr float kArrowRight = 1718.4f;
constexpr float kUpArrowTop = 194.4f;
constexpr float kUpArrowBottom = 259.2f;
constexpr float kDownArrowTop = 826.2f;
constexpr float kDownArrowBottom = 891.0f;

// The shift is done in 64 bits because the key table uses bits above 31, such as 55.
constexpr uint64_t Bit(int bit) { return uint64_t{1} << bit; }

// True as soon as one bit of the mask answers the query; mask bits at or above kInputBitCount are
// not looked at.
template <bool (InputManager::*Query)(int)>
bool AnyOf(uint64_t mask) {
    InputManager& input = GetInputManager();
    for (int bit = 0; bit < kInputBitCount; ++bit) {
        if ((mask & Bit(bit)) != 0 && (input.*Query)(bit)) return true;
    }
    return false;
}

bool IsTriggeredKey(uint64_t mask) { return AnyOf<&InputManager::IsTriggered>(mask); }
bool IsHeldKey(uint64_t mask) { return AnyOf<&InputManager::IsHeld>(mask); }

// The first button pressed this frame with mouse input on, or held long, over the arrow.
bool ClickOn(float top, float bottom) {
    return MtA::IsLeftPressedOrLongHeld() && MtA::IsPointerInside(kArrowLeft, kArrowRight, top, bottom);
}

// Order is priority, since HandleInput stops at the first entry that passes: a line step wins over
// an entry step in the same frame. The last entry has no test and is passed over.
const std::array<ns_Mt::BackLogKey, ns_Mt::kBackLogKeyCount> kBackLogKeys = {{
    {ns_Mt::IsUpRequested, Bit(kActionUp), &ns_Mt::CBackLog::LineUp, 32},
    {ns_Mt::IsDownRequested, Bit(kActionDown), &ns_Mt::CBackLog::LineDown, 33},
    {IsTriggeredKey, Bit(26), &ns_Mt::CBackLog::EntryUp, 34},
    {IsTriggeredKey, Bit(0), &ns_Mt::CBackLog::EntryDown, 35},
    {IsHeldKey, Bit(55), &ns_Mt::CBackLog::EntryUp, 36},
    {IsHeldKey, Bit(14), &ns_Mt::CBackLog::EntryDown, 37},
    {IsTriggeredKey, Bit(1), &ns_Mt::CBackLog::RequestClose, 38},
    {nullptr, 0x2000000, nullptr, 0},
}};

}  // namespace

namespace ns_Mt {

// The mask limits the action bits only; the wheel and the arrow click count whatever the mask is.
bool IsUpRequested(uint64_t mask) {
    return AnyOf<&InputManager::IsRepeated>(mask) || (MtA::IsMouseInputOn() && GetMouseState().wheel > 0) ||
           ClickOn(kUpArrowTop, kUpArrowBottom);
}

bool IsDownRequested(uint64_t mask) {
    return AnyOf<&InputManager::IsRepeated>(mask) || (MtA::IsMouseInputOn() && GetMouseState().wheel < 0) ||
           ClickOn(kDownArrowTop, kDownArrowBottom);
}

// ---- the window

void BackLogLineText(const BackLogLine& line, std::span<char, CBackLogWindow::kLineBytes + 1> out) {
    // The zeroed buffer has one byte more than can be copied, so the text is terminated. A
    // three-byte character starting at offset 126 would need 129 bytes, so the cut falls at 126.
    std::array<char, CBackLogWindow::kLineBytes + 1> copied{};
    if (line.text != nullptr && line.length > 0) {
        const std::size_t bytes = utf8::WholeCharacterPrefix(line.text, static_cast<std::size_t>(line.length),
                                                             CBackLogWindow::kLineBytes);
        std::memcpy(copied.data(), line.text, bytes);
    }
    const CNameReplace* names = CNameReplace::Instance();
    // The expansion reads from the copy and writes to the output. Without a name replacer, or when
    // it fails, the whole copy overwrites whatever was written, and the macros stay as they are.
    if (names == nullptr || names->Apply(out.data(), out.size(), copied.data()) < 0) {
        std::memcpy(out.data(), copied.data(), copied.size());
    }
}

CBackLogWindow::CBackLogWindow() : vela::mt::ScrollWindow("") {
    Place(-300, -84, 300, 96);
    SetColour({0, 0, 0, 200});
    SetInset(12, 13);
    SetLinesPerPage(kLinesPerPage);
}

void CBackLogWindow::UpdateLayout(const WidgetBlock& block) {
    // The cast relies on HandleInput passing the back log itself as the block's owner.
    log_ = static_cast<const CBackLog*>(block.owner);
    MtA::DrawBackLogFrame();
    // The last page is wiped before the open check, so a closed log leaves no lines or marks
    // behind.
    lineCount_ = 0;
    lines_.fill({});
    atBottom_ = false;
    scrollUpMark_ = false;
    if (log_ == nullptr || !log_->IsOpen()) return;
    LayOut(*log_);
    DrawLines();
}

// Fills the page from the top record, starting at its line offset. With a top of 5 lines at offset
// 2 and a next record of 10 lines, the page takes 3 lines and then 9, stopping inside the second
// record.
void CBackLogWindow::LayOut(const CBackLog& log) {
    const EvSrcRecord* record = log.Top();
    int32_t line = log.TopLineOffset();
    while (record != nullptr && lineCount_ < kLinesPerPage) {
        const int32_t count = BackLogLineCount(record);
        for (; line < count && lineCount_ < kLinesPerPage; ++line) {
            BackLogLine& entry = lines_[static_cast<std::size_t>(lineCount_++)];
            int32_t offset = 0;
            int32_t length = 0;
            if (GetTextLine(record->text, line, offset, length)) {
                entry.text = record->text + offset;
                entry.length = length;
            }
            entry.record = record;
            entry.nameLine = line == 0 && SecondLineOpensBracket(record->text);
            entry.lineIndex = static_cast<uint8_t>(line & 0x3F);
            entry.lastLine = line == count - 1;
        }
        // The page filled up inside this record, so there is no next record to look for.
        if (line < count) break;
        record = log.NextMessage(record);
        line = 0;
    }
    // A full page writes index 12 here, which is why the array has one entry more than the page
    // has lines.
    lines_[static_cast<std::size_t>(lineCount_)].end = true;
    if (lineCount_ == 0) return;
    const BackLogLine& last = lines_[static_cast<std::size_t>(lineCount_ - 1)];
    // Both parts are needed: the newest record may have started on this page and still have lines
    // below it.
    atBottom_ = last.record == log.Newest() && last.lastLine;
    const BackLogLine& first = lines_[0];
    const bool firstOfEarliest = first.record == log.Earliest() && first.lineIndex == 0;
    // There is something above when an earlier message exists or when the top record itself is cut
    // at its start.
    scrollUpMark_ = !firstOfEarliest && (log.PreviousMessage(log.Top()) != nullptr || first.lineIndex != 0);
}

void CBackLogWindow::DrawLines() {
    MtA::CGetKeywordSrcData* source = MtA::CGetKeywordSrcData::Instance();
    // Cleared first so that no record from earlier drawing is still set when the lines below are
    // drawn.
    source->Clear();
    MtA::CAbsText* text = MtA::AbsTextFactory::Instance()->GetText(0);
    if (text == nullptr) return;
    text->ResetLines();
    if (const MessageTextStyle* style = GetBackLogTextStyle(); style != nullptr) text->BodyStyle() = *style;
    // Limits the broadcast to one for each call, however many name lines qualify.
    bool broadcast = false;
    for (int32_t i = 0; i < lineCount_; ++i) {
        const BackLogLine& line = lines_[static_cast<std::size_t>(i)];
        std::array<char, kLineBytes + 1> expanded{};
        BackLogLineText(line, expanded);
        // The record has to be set during Draw and cleared right after, so that the keyword source
        // names the record of the line being drawn and of no other.
        source->Set(line.record);
        text->Draw(expanded.data());
        source->Clear();
        if (!line.nameLine) continue;
        ency_calls::SetCharacterNameRecord(line.record);
        if (!broadcast && (!MtA::KeywordIdsOf(line.record).empty() ||
                           vela::mt::IsPilotInEncyclopedia(GetCachedPilotIdOfRecord(line.record)))) {
            broadcast = true;
            rask::mt::BroadCaster::Instance()->Broadcast(kCharacterNameEvent);
        }
    }
}

// The base window's own up and down values are ignored; the marks come from the last LayOut, so
// UpdateLayout has to run first.
bool CBackLogWindow::DrawPageMarks(const DrawContext*, bool, bool) {
    MtA::DrawBackLogPageFrame(scrollUpMark_ ? 1 : 0, atBottom_ ? 0 : 1);
    return true;
}

// ---- the back log

CBackLog* CBackLog::Instance() {
    if (g_backLog == nullptr) g_backLog = std::make_unique<CBackLog>();
    return g_backLog.get();
}

bool CBackLog::Exists() { return g_backLog != nullptr; }
void CBackLog::DestroyInstance() { g_backLog.reset(); }

CBackLog::CBackLog() : data_(std::make_unique<CBackLogData>()), window_(std::make_unique<CBackLogWindow>()) {}

CBackLog::~CBackLog() { open_ = false; }

// The flag drops first, so a failed reopening leaves the log closed. Comparing the two pointers
// makes sense only when both records lie in the same array.
bool CBackLog::Open(const EvSrcRecord* newest, const EvSrcRecord* oldest) {
    open_ = false;
    if (newest == nullptr || oldest == nullptr || newest < oldest) return false;
    if (newest->text == nullptr || newest->text[0] == '\0') return false;
    if (data_ == nullptr || !data_->Setup(newest, oldest)) return false;
    if (window_ != nullptr) window_->SetText("");
    open_ = true;
    return true;
}

void CBackLog::Close() {
    if (data_ != nullptr) data_->Clear();
    open_ = false;
}

const std::array<BackLogKey, kBackLogKeyCount>& CBackLog::GetKeyTable() const { return kBackLogKeys; }

// At most one handler runs in a frame. An entry whose key the mediator refuses does not end the
// search; later entries still get their turn.
int32_t CBackLog::HandleInput(const DrawContext* context) {
    if (data_ == nullptr || window_ == nullptr) return 1;
    for (const BackLogKey& key : GetKeyTable()) {
        if (key.test == nullptr || !key.test(key.mask) || !MtA::IsKeyAllowed(key.mediatorCode)) continue;
        if (key.handler != nullptr) {
            const int32_t result = (this->*key.handler)();
            // Closing returns before the window update, so no page is drawn in the closing frame.
            if (result != 0) return result;
        }
        break;
    }
    // Updated after the handler, so the page shows the new position in the same frame.
    window_->Update(WidgetBlock{context, this});
    return 0;
}

int32_t CBackLog::Step(const DrawContext* context) {
    if (!open_) return kBackLogNotOpen;
    if (data_ == nullptr || window_ == nullptr) return kBackLogBroken;
    // Without data or window HandleInput would also answer 1, so those cases are sorted out above
    // to give kBackLogBroken.
    if (HandleInput(context) == 0) return kBackLogOpen;
    Close();
    return kBackLogClosed;
}

// No null check on data_ is needed here, because Open cannot set the flag without it.
const EvSrcRecord* CBackLog::Newest() const { return open_ ? data_->Newest() : nullptr; }
const EvSrcRecord* CBackLog::Earliest() const { return open_ ? data_->Earliest() : nullptr; }
const EvSrcRecord* CBackLog::Top() const { return open_ ? data_->Top() : nullptr; }
int32_t CBackLog::TopLineOffset() const { return open_ ? data_->TopLineOffset() : 0; }
// Not tied to the open flag: after Close the cleared data makes both walks answer null.
const EvSrcRecord* CBackLog::NextMessage(const EvSrcRecord* r) const { return data_->NextMessage(r); }
const EvSrcRecord* CBackLog::PreviousMessage(const EvSrcRecord* r) const { return data_->PreviousMessage(r); }

// The move's result is dropped on purpose of the table's contract: a non-zero answer here would
// close the log.
int32_t CBackLog::LineUp() {
    data_->LineUp();
    return 0;
}
int32_t CBackLog::LineDown() {
    data_->LineDown();
    return 0;
}
int32_t CBackLog::EntryUp() {
    data_->EntryUp();
    return 0;
}
int32_t CBackLog::EntryDown() {
    data_->EntryDown();
    return 0;
}
int32_t CBackLog::RequestClose() { return 1; }

}  // namespace ns_Mt

// The script engine's calls.
void CreateBackLog() { ns_Mt::CBackLog::Instance(); }
void DestroyBackLog() { ns_Mt::CBackLog::DestroyInstance(); }
// Exists is asked first because Instance would make the log just to find it closed.
bool IsBackLogOpen() { return ns_Mt::CBackLog::Exists() && ns_Mt::CBackLog::Instance()->IsOpen(); }
bool OpenBackLog(const EvSrcRecord* newest, const EvSrcRecord* oldest) {
    return ns_Mt::CBackLog::Instance()->Open(newest, oldest);
}
int32_t UpdateBackLog() {
    if (!ns_Mt::CBackLog::Exists()) return ns_Mt::kBackLogNotOpen;
    return ns_Mt::CBackLog::Instance()->Step(nullptr);
}
