// The link navigator of the message window and of the back log: its step table (idle, a link opened at once, the
// selection, and the runs entered from it) over the character-name executor and the current keyword executor.
#include <algorithm>
#include <typeinfo>

#include "app/input/mouse_state.h"
#include "data/heap_singleton.h"
#include "data/master/data_from_file.h"
#include "dialogue/backlog/recent_lines.h"
#include "data/providers/broadcaster.h"
#include "dialogue/engine/script_engine.h"
#include "dialogue/keywords/message_keyword_exec.h"
#include "dialogue/sound/message_sound.h"
#include "data/providers/character_name_runtime_info.h"
#include "encyclopedia/screen/encyclopedia_services.h"
#include "encyclopedia/links/encyclopedic_executors.h"
#include "encyclopedia/pages/input_queries.h"

namespace {

// Row numbers index kControlSteps, and record_.currentRow holds the one in force.
constexpr int32_t kIdleRow = 0;
constexpr int32_t kDirectCharacterRow = 2;
constexpr int32_t kDirectKeywordRow = 4;
constexpr int32_t kSelectionRow = 8;
constexpr int32_t kOneCharacterRow = 12;
constexpr int32_t kSeveralCharactersRow = 15;
constexpr int32_t kOneKeywordRow = 20;
constexpr int32_t kSeveralKeywordsRow = 25;

// The broadcasts the control sends.
constexpr int kDisabledEvent = 6;
constexpr int kIdleEvent = 7;
constexpr int kRunEvent = 8;
constexpr int32_t kSelectSound = 18;
constexpr int32_t kCancelSound = 7;
// Capacity reserved in advance to spare reallocations, not a limit on the number of links.
constexpr std::size_t kListReserve = 64;

void Broadcast(int event) { rask::mt::BroadCaster::Instance()->Broadcast(event); }
bool LoaderIdle() { return rask::mt::DataFromFile::Instance()->IsIdle(); }
int32_t LinkCount(rask::mt::BaseEncyclopedicExe* executor) {
    return executor != nullptr ? executor->GetLinkCount() : 0;
}

// Any input the control answers to: the first of the actions, in this order, else a click or a wheel movement.
bool AnyControlInput() {
    // Reports merely that something happened; the step conditions query the particular input
    // again.
    if (IsInputAction21TriggeredAlt() || IsCancelTriggeredAlt1() || IsInputAction21Triggered() || IsNextTriggered() ||
        IsPreviousTriggered() || IsNextTriggeredAlt() || IsPreviousTriggeredAlt() || IsUpRepeated() ||
        IsDownRepeated() || IsCancelTriggeredAlt3()) {
        return true;
    }
    const MouseState& mouse = GetMouseState();
    // The wheel counts only while the mouse is enabled.
    return IsLeftClickTriggered() || (mouse.enabled != 0 && mouse.wheel != 0);
}

}  // namespace

// Actions and conditions of the step table. A condition may act as well as test: Step tries a
// row's branches in order and stops at the first true one, so a condition's side effects happen
// only when those before it answered false.
struct ControlSteps {
    using Control = ControlEncyclopedicExe;

    // Step has stored the current message by now, whereas its own hover pass at the top still
    // works with the message kept from an earlier step.
    static void IdleAction(Control& control) {
        CharacterNameRuntimeInfo::Instance()->StartCollecting();
        control.HoverHighlight(control.record_.message);
    }
    // True keeps the control idle; the key or a click lets the later branches have their turn.
    static bool NoOpenInput(Control&) { return !IsInputAction21TriggeredAlt() && !IsLeftClickTriggered(); }
    static bool NoLinks(Control& control) {
        return LinkCount(control.CharacterExecutor()) == 0 && LinkCount(control.KeywordExecutor()) == 0;
    }
    static bool InputClosed(Control& control) { return control.inputOpen == 0 && LoaderIdle(); }
    // Stands among the conditions for its effect alone: the false answer lets the table go on to
    // the opening attempts.
    static bool StopCollecting(Control&) {
        CharacterNameRuntimeInfo::Instance()->StopCollecting();
        return false;
    }
    static bool OpenCharacterDirectly(Control& control) { return control.OpenDirectly(true); }
    static bool OpenKeywordDirectly(Control& control) { return control.OpenDirectly(false); }
    // Reached with the key when neither direct opening took it, for example when both families
    // have links and the player has to choose.
    static bool EnterSelection(Control& control) {
        if (!IsInputAction21TriggeredAlt()) return false;
        control.BuildLinkList(control.record_.message, false, false);
        PlaySeIfEnabled(kSelectSound);
        return true;
    }

    static void RunCursor(Control& control) { control.RunCursorExecutor(); }
    // Resetting before the return to the idle row drops the link list and index. CharacterRunOver
    // below leaves them, because its row goes back to the selection, which still needs them.
    static bool CharacterRunOverThenReset(Control& control) {
        if (!control.IsCharacterRunOver()) return false;
        control.ResetControl();
        return true;
    }
    static bool KeywordRunOverThenReset(Control& control) {
        if (!control.IsKeywordRunOver()) return false;
        control.ResetControl();
        return true;
    }
    static bool CharacterRunOver(Control& control) { return control.IsCharacterRunOver(); }
    static bool KeywordRunOver(Control& control) { return control.IsKeywordRunOver(); }
    static bool ReturnFromPage(Control& control) { return control.ReturnFromPage(); }
    static bool SyncIndex(Control& control) { return control.SyncIndexFromExecutor(); }

    // Sets openMode for the EnterIfMode branches of this same step. One link or several decides
    // the row: the rows for one link just wait for the run to end, those for several also follow
    // the executor's own selection and the return from a page.
    static void SelectionAction(Control& control) {
        Broadcast(kRunEvent);
        control.record_.openMode = Control::kOpenNone;
        if (!IsInputAction21Triggered()) return;
        const std::size_t node = control.GetNodeAt(static_cast<int32_t>(control.record_.linkIndex));
        if (node == Control::kNoNode) return;
        Control::Exe* executor = control.record_.linkList[node];
        const Control::Family family = control.FamilyOf(executor);
        if (family == Control::Family::kNone) return;
        const int32_t count = executor->GetLinkCount();
        if (count <= 0) return;
        if (family == Control::Family::kCharacter) {
            control.record_.openMode = count == 1 ? Control::kOpenCharacterOne : Control::kOpenCharacterSeveral;
        } else {
            control.record_.openMode = count == 1 ? Control::kOpenKeywordOne : Control::kOpenKeywordSeveral;
        }
    }
    static bool Navigate(Control& control) { return control.Navigate(); }
    static bool CancelSelection(Control& control) {
        // The quiet run must come before ResetControl, since it needs the stored message and the
        // link list that the reset clears. Without either of them the cancel is not taken.
        if (!IsCancelTriggeredAlt1() || !control.DryRunExecutors(true, true)) return false;
        control.ResetControl();
        PlaySeIfEnabled(kCancelSound);
        return true;
    }
    // Ends the branch search before the EnterIfMode tests when nothing is to be opened.
    static bool NoOpenAction(Control&) { return !IsInputAction21Triggered(); }
    template <int32_t Mode>
    static bool EnterIfMode(Control& control) {
        // The mode is compared first, so EnterLinkRun, which runs an executor, is called for the
        // matching row alone.
        return control.record_.openMode == Mode && control.EnterLinkRun();
    }
};

namespace {

using Row = ControlEncyclopedicExe::ControlStepRow;
using Steps = ControlSteps;

// Rows 0, 2, 4, 8, 12, 15, 20 and 25 are used; the others stay empty.
constexpr std::array<Row, ControlEncyclopedicExe::kRowCount> BuildStepTable() {
    // Rows left empty have a null action and null conditions, both of which Step skips.
    std::array<Row, ControlEncyclopedicExe::kRowCount> rows{};
    rows[kIdleRow] = {Steps::IdleAction,
                      {{{Steps::NoOpenInput, kIdleRow},
                        {Steps::NoLinks, kIdleRow},
                        {Steps::InputClosed, kIdleRow},
                        {Steps::StopCollecting, kIdleRow},
                        {Steps::OpenCharacterDirectly, kDirectCharacterRow},
                        {Steps::OpenKeywordDirectly, kDirectKeywordRow},
                        {Steps::EnterSelection, kSelectionRow}}}};
    rows[kDirectCharacterRow] = {Steps::RunCursor, {{{Steps::CharacterRunOverThenReset, kIdleRow}}}};
    rows[kDirectKeywordRow] = {Steps::RunCursor, {{{Steps::KeywordRunOverThenReset, kIdleRow}}}};
    // The order gives priority: moving to another link comes before cancelling, and cancelling
    // before opening, so a step in which several inputs arrive does one of them.
    rows[kSelectionRow] = {
        Steps::SelectionAction,
        {{{Steps::Navigate, kSelectionRow},
          {Steps::CancelSelection, kIdleRow},
          {Steps::NoOpenAction, kSelectionRow},
          {Steps::EnterIfMode<ControlEncyclopedicExe::kOpenCharacterOne>, kOneCharacterRow},
          {Steps::EnterIfMode<ControlEncyclopedicExe::kOpenCharacterSeveral>, kSeveralCharactersRow},
          {Steps::EnterIfMode<ControlEncyclopedicExe::kOpenKeywordOne>, kOneKeywordRow},
          {Steps::EnterIfMode<ControlEncyclopedicExe::kOpenKeywordSeveral>, kSeveralKeywordsRow}}}};
    rows[kOneCharacterRow] = {Steps::RunCursor, {{{Steps::CharacterRunOver, kSelectionRow}}}};
    // ReturnFromPage handles a page that ended, SyncIndex a run that goes on without a page; only
    // when both decline can the end of the run lead back to idle.
    rows[kSeveralCharactersRow] = {Steps::RunCursor,
                                   {{{Steps::ReturnFromPage, kSelectionRow},
                                     {Steps::SyncIndex, kSelectionRow},
                                     {Steps::CharacterRunOverThenReset, kIdleRow}}}};
    rows[kOneKeywordRow] = {Steps::RunCursor, {{{Steps::KeywordRunOver, kSelectionRow}}}};
    rows[kSeveralKeywordsRow] = {Steps::RunCursor,
                                 {{{Steps::ReturnFromPage, kSelectionRow},
                                   {Steps::SyncIndex, kSelectionRow},
                                   {Steps::KeywordRunOverThenReset, kIdleRow}}}};
    return rows;
}
constexpr std::array<Row, ControlEncyclopedicExe::kRowCount> kControlSteps = BuildStepTable();

}  // namespace

ControlEncyclopedicExe::ControlEncyclopedicExe() {
    record_.linkList.reserve(kListReserve);
    sortScratch_.reserve(kListReserve);
    collectScratch_.reserve(kListReserve);
}

ControlEncyclopedicExe* ControlEncyclopedicExe::Instance() { return HeapSingleton<ControlEncyclopedicExe>::Get(); }

void ControlEncyclopedicExe::DestroyInstance() { HeapSingleton<ControlEncyclopedicExe>::Destroy(); }

// Find may give null; then there is no control and nothing to reset.
void ControlEncyclopedicExe::DropLinksIfAny() {
    if (ControlEncyclopedicExe* control = HeapSingleton<ControlEncyclopedicExe>::Find()) control->ResetControl();
}

// Null for a side selects that side's default singleton again. The control also returns to the
// message side.
void ControlEncyclopedicExe::SetKeywordExecutors(Exe* message, Exe* backLog) {
    messageKeyword_ = message;
    backLogKeyword_ = backLog;
    record_.keywordExecutor = KeywordSide::kMessage;
}

// Read at each use, as the character-name executor: the message layer deletes its keyword executors apart from the
// control.
ControlEncyclopedicExe::Exe* ControlEncyclopedicExe::MessageKeywordExecutor() const {
    return messageKeyword_ != nullptr ? messageKeyword_ : MtA::KeywordExec::Instance();
}
ControlEncyclopedicExe::Exe* ControlEncyclopedicExe::BackLogKeywordExecutor() const {
    return backLogKeyword_ != nullptr ? backLogKeyword_ : MtA::KeywordExecAtBackLog::Instance();
}
ControlEncyclopedicExe::Exe* ControlEncyclopedicExe::KeywordExecutor() const {
    return record_.keywordExecutor == KeywordSide::kBackLog ? BackLogKeywordExecutor() : MessageKeywordExecutor();
}

// Read at each use: the message layer's tear-down deletes the character-name executor apart from the control.
ControlEncyclopedicExe::Exe* ControlEncyclopedicExe::CharacterExecutor() const {
    return record_.characterExecutor != nullptr ? record_.characterExecutor : PilotEncyclopedicExe::Instance();
}

ControlEncyclopedicExe::Family ControlEncyclopedicExe::FamilyOf(const Exe* executor) const {
    // typeid on a dereferenced null pointer to a polymorphic class throws std::bad_typeid, so null
    // is answered first.
    if (executor == nullptr) return Family::kNone;
    const std::type_info& type = typeid(*executor);
    // Families are told apart by exact dynamic type, not by address: another instance of the same
    // class matches, a class derived from it does not.
    if (type == typeid(*CharacterExecutor())) return Family::kCharacter;
    const std::type_info& message = messageKeyword_ != nullptr ? typeid(*messageKeyword_) : typeid(MtA::KeywordExec);
    if (type == message || IsBackLogExecutor(executor)) return Family::kKeyword;
    return Family::kNone;
}

bool ControlEncyclopedicExe::IsBackLogExecutor(const Exe* executor) const {
    if (executor == nullptr) return false;
    const std::type_info& backLog =
        backLogKeyword_ != nullptr ? typeid(*backLogKeyword_) : typeid(MtA::KeywordExecAtBackLog);
    return typeid(*executor) == backLog;
}

int32_t ControlEncyclopedicExe::TotalLinks() const {
    return LinkCount(CharacterExecutor()) + LinkCount(KeywordExecutor());
}

// Runs the action of the current row, then takes the first branch whose condition holds. True
// means that the control is off the idle row after the step, so the caller can tell that links or
// a page have the input.
bool ControlEncyclopedicExe::Step(void* message) {
    if (record_.currentRow == kIdleRow) {
        CharacterNameRuntimeInfo::Instance()->StartCollecting();
        HoverHighlight(record_.message);
    }
    const bool pressed = AnyControlInput();
    // Only the idle row waits for input; the other rows go on without it, because a running
    // executor or an open page has to be served in each step.
    if (record_.currentRow == kIdleRow && !pressed) {
        IdleBroadcast(message);
        return false;
    }
    // Row, list and index stay as they are while disabled, so the control resumes at the same
    // place once enabled.
    if (enabled == 0) {
        Broadcast(kDisabledEvent);
        return false;
    }
    record_.openMode = kOpenNone;
    record_.message = message;
    // Cleared before the action, so ReturnFromPage sees only an end reported during this step.
    pageEnded = 0;
    const ControlStepRow& row = kControlSteps[static_cast<std::size_t>(record_.currentRow)];
    if (row.action != nullptr) row.action(*this);
    for (const ControlStepRow::Branch& branch : row.branches) {
        // When no condition holds, the row stays and its action runs again in the next step.
        if (branch.condition == nullptr || !branch.condition(*this)) continue;
        if (branch.next >= 0) record_.currentRow = branch.next;
        break;
    }
    // Tested after the branches, so a run that ended in this step reports idle at once.
    if (record_.currentRow != kIdleRow) return true;
    IdleBroadcast(message);
    return false;
}

// Lines the event scripts compose themselves report idle only while the back log holds a line.
void ControlEncyclopedicExe::IdleBroadcast(void* message) const {
    // The message must point to an EvSrcRecord or be null; the cast does not check it.
    const auto* record = static_cast<const EvSrcRecord*>(message);
    if (record != nullptr && record->value6 == kUnloggedLine && vela::mt::FirstRecentLine() == nullptr) return;
    Broadcast(kIdleEvent);
}

void ControlEncyclopedicExe::UseBackLogExecutor() {
    record_.keywordExecutor = KeywordSide::kBackLog;
    record_.linkIndex = 0;
    // A message belongs to the side it was stored for; dropping it keeps it from being passed to
    // the other side's executor.
    record_.message = nullptr;
}

void ControlEncyclopedicExe::UseMessageExecutor() {
    record_.keywordExecutor = KeywordSide::kMessage;
    record_.linkIndex = 0;
    record_.message = nullptr;
}

void ControlEncyclopedicExe::ResetKeywordExecutors() {
    MessageKeywordExecutor()->Reset();
    BackLogKeywordExecutor()->Reset();
}

ControlEncyclopedicExe::Exe* ControlEncyclopedicExe::GetCursorExecutor() const {
    // The bounds test also covers an empty list, for which no cursor is valid.
    return record_.cursor < record_.linkList.size() ? record_.linkList[record_.cursor] : nullptr;
}

ControlEncyclopedicExe::Exe* ControlEncyclopedicExe::FindBackLogExecutor() const {
    for (Exe* executor : record_.linkList) {
        if (IsBackLogExecutor(executor)) return executor;
    }
    return nullptr;
}

// With three links, 3 wraps to 0 and -1 to 2. Without links -1 stays -1, which GetNodeAt answers
// with kNoNode.
int32_t ControlEncyclopedicExe::WrapLinkIndex(int32_t i) const {
    const int32_t total = TotalLinks();
    if (i >= total) return 0;
    if (i < 0) return total - 1;
    return i;
}

std::size_t ControlEncyclopedicExe::GetNodeAt(int32_t i) const {
    if (TotalLinks() == 1 && i == 0) return record_.linkList.empty() ? kNoNode : 0;
    if (i >= 0 && static_cast<std::size_t>(i) < record_.linkList.size()) return static_cast<std::size_t>(i);
    return kNoNode;
}

// The list holds executors, not link numbers, so a link's number is its rank among the entries of
// its family. For the list character, keyword, keyword, node 2 is keyword link 1.
int32_t ControlEncyclopedicExe::GetOrdinalInExecutor(std::size_t node) const {
    if (node >= record_.linkList.size()) return -1;
    const Family family = FamilyOf(record_.linkList[node]);
    if (family == Family::kNone) return -1;
    int32_t count = 0;
    for (std::size_t n = 0; n <= node; ++n) {
        if (FamilyOf(record_.linkList[n]) == family) ++count;
    }
    return count - 1;
}

// The inverse of GetOrdinalInExecutor: state byte 3 holds the executor's selected link, and the
// entry with that rank is sought. For character, keyword, keyword and a selected keyword link 1
// the answer is 2.
std::size_t ControlEncyclopedicExe::FindListPositionOfSelection(Exe* executor) const {
    if (executor == nullptr || std::find(record_.linkList.begin(), record_.linkList.end(), executor) == record_.linkList.end()) {
        return kNoNode;
    }
    const int32_t selected = executor->GetStateByte3();
    int32_t own = 0;
    for (std::size_t position = 0; position < record_.linkList.size(); ++position) {
        if (record_.linkList[position] != executor) continue;
        if (own == selected) return position;
        ++own;
    }
    return kNoNode;
}

void ControlEncyclopedicExe::HighlightCurrentLink(void* message) {
    const std::size_t node = GetNodeAt(static_cast<int32_t>(record_.linkIndex));
    if (node == kNoNode) return;
    // Drawing takes the link number within the executor, not the position in the mixed list.
    const int32_t ordinal = GetOrdinalInExecutor(node);
    if (ordinal < 0) return;
    Exe* executor = record_.linkList[node];
    executor->RestartHighlight();
    executor->DrawLinkHighlightUnlessHidden(ordinal, message);
}

// With drawAll each link under the pointer is highlighted and the answer stays -1; without it the
// first such link is returned and nothing is drawn.
int32_t ControlEncyclopedicExe::HitTest(Exe& executor, void* message, bool drawAll) {
    const MouseState& mouse = GetMouseState();
    const float x = static_cast<float>(mouse.posX);
    const float y = static_cast<float>(mouse.posY);
    // The loop selects one link after another in state byte 3, so the executor's own selection is
    // saved here and put back at the end.
    const int32_t saved = executor.GetStateByte3();
    int32_t hit = -1;
    for (int32_t i = 0; i < executor.GetLinkCount(); ++i) {
        executor.SetStateByte3(i);
        executor.RestartHighlight();
        float left = 0, top = 0, right = 0, bottom = 0;
        if (!executor.GetLinkRect(i, message, left, top, right, bottom)) continue;
        // All four comparisons are strict: a pointer exactly on an edge misses.
        if (!(left < x && x < right && top < y && y < bottom)) continue;
        if (!drawAll) {
            hit = i;
            // Leaves the loop instead of returning, so that the saved selection is restored below.
            break;
        }
        executor.DrawLinkHighlightUnlessHidden(i, message);
    }
    executor.SetStateByte3(saved);
    return hit;
}

void ControlEncyclopedicExe::HoverHighlight(void* message) {
    for (Exe* executor : {CharacterExecutor(), KeywordExecutor()}) {
        // A null executor counts as having no links, so the dereference is not reached for it.
        if (LinkCount(executor) > 0) HitTest(*executor, message, true);
    }
}

// On the message side the character executor is entered once and comes first, then the keyword
// executor once per link: one speaker and two keywords give character, keyword, keyword. On the
// back log side both families are mixed by sort key.
bool ControlEncyclopedicExe::BuildLinkList(void* message, bool characterOnly, bool keywordOnly) {
    (void)message;
    if (!IsBackLogExecutor(KeywordExecutor())) {
        record_.linkList.clear();
        Exe* character = CharacterExecutor();
        if (LinkCount(character) > 0 && !keywordOnly) record_.linkList.push_back(character);
        if (!characterOnly) {
            const int32_t keywords = LinkCount(KeywordExecutor());
            for (int32_t i = 0; i < keywords; ++i) record_.linkList.push_back(KeywordExecutor());
        }
    } else {
        GatherSortedLinks(characterOnly, keywordOnly);
    }
    record_.cursor = record_.linkList.empty() ? kNoNode : 0;
    return !record_.linkList.empty();
}

bool ControlEncyclopedicExe::GatherSortedLinks(bool characterOnly, bool keywordOnly) {
    sortScratch_.clear();
    const auto gather = [this](Exe* executor) {
        const int32_t count = LinkCount(executor);
        for (int32_t i = 0; i < count; ++i) {
            float key = 0;
            // A link without a sort key adds no entry.
            if (executor->GetLinkSortKey(i, key)) sortScratch_.emplace_back(key, executor);
        }
    };
    if (!characterOnly) gather(KeywordExecutor());
    if (!keywordOnly) gather(CharacterExecutor());
    if (sortScratch_.empty()) return false;
    // Ascending by key. std::sort does not keep the order of equal keys, and an executor's entries
    // are later matched to its links by rank, so its keys should rise with the link number.
    std::sort(sortScratch_.begin(), sortScratch_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, executor] : sortScratch_) record_.linkList.push_back(executor);
    return true;
}

// Clears the navigation alone: the chosen keyword side, the enabled and inputOpen flags and the
// executors' own state are not touched.
void ControlEncyclopedicExe::ResetControl() {
    record_.linkIndex = 0;
    record_.message = nullptr;
    record_.linkList.clear();
    record_.cursor = kNoNode;
    record_.openMode = kOpenNone;
    record_.currentRow = kIdleRow;
}

bool ControlEncyclopedicExe::CollectExecutors(std::vector<Exe*>& out) const {
    out.clear();
    for (Exe* executor : record_.linkList) {
        // An executor stands in the list once per keyword link but must run once, so character,
        // keyword, keyword becomes character, keyword.
        if (executor != nullptr && std::find(out.begin(), out.end(), executor) == out.end()) out.push_back(executor);
    }
    return !out.empty();
}

bool ControlEncyclopedicExe::DryRunExecutors(bool noDraw, bool noHighlight) {
    if (record_.message == nullptr) return false;
    if (!CollectExecutors(collectScratch_)) return false;
    // Walks the collected copy, so the loop stays valid even if a run changes the link list.
    for (Exe* executor : collectScratch_) RunExecutorQuietly(executor, record_.message, noDraw, noHighlight);
    return true;
}

// The state bytes are set for this one run and cleared afterwards, whatever they were before, so a
// caller cannot rely on a value it set earlier.
bool ControlEncyclopedicExe::RunExecutorQuietly(Exe* executor, void* message, bool noDraw, bool noHighlight) {
    if (executor == nullptr || message == nullptr) return false;
    if (noDraw) executor->SetStateByte1();
    if (noHighlight) executor->SetStateByte0();
    executor->Run(message);
    if (noDraw) executor->ClearStateByte1();
    if (noHighlight) executor->ClearStateByte0();
    return true;
}

bool ControlEncyclopedicExe::EnterLinkRun() {
    record_.cursor = GetNodeAt(static_cast<int32_t>(record_.linkIndex));
    Exe* executor = GetCursorExecutor();
    // True even without an executor: the row is entered, and its run-over condition then leaves it
    // in the next step.
    if (executor == nullptr) return true;
    executor->Run(record_.message);
    if (executor->GetLinkCount() >= 2) {
        const int32_t ordinal = GetOrdinalInExecutor(record_.cursor);
        // Set between the two runs, so that the second one works with the link the player picked.
        // An executor with a single link needs neither the choice nor the second run.
        if (ordinal >= 0) executor->SetStateByte3(ordinal);
        executor->SetStateByte0();
        executor->Run(record_.message);
        executor->ClearStateByte0();
    }
    return true;
}

// While the executor is busy without showing a page, its selected link becomes the control's
// index, and true leads back to the selection row at that link. Once a page is shown it declines,
// and the run continues.
bool ControlEncyclopedicExe::SyncIndexFromExecutor() {
    Exe* executor = GetCursorExecutor();
    if (executor == nullptr || !executor->IsBusy() || executor->IsPageShown()) return false;
    const std::size_t position = FindListPositionOfSelection(executor);
    if (position == kNoNode) return false;
    record_.linkIndex = position;
    return true;
}

bool ControlEncyclopedicExe::ReturnFromPage() {
    if (!LoaderIdle()) return false;
    const bool cancelled = IsCancelTriggeredAlt2();
    if (pageEnded == 0 && !cancelled) return false;
    Exe* executor = GetCursorExecutor();
    if (executor == nullptr) return false;
    // Looked up before the extra run, so the index returns to the link that was selected then,
    // whatever the run does to the selection.
    const std::size_t position = FindListPositionOfSelection(executor);
    if (position == kNoNode) return false;
    executor->SetStateByte0();
    executor->Run(record_.message);
    executor->ClearStateByte0();
    record_.linkIndex = position;
    return true;
}

bool ControlEncyclopedicExe::IsCharacterRunOver() const {
    Exe* executor = GetCursorExecutor();
    // A missing executor or one of the other family counts as over; otherwise the row would wait
    // for a run that is not its own.
    if (executor == nullptr || FamilyOf(executor) != Family::kCharacter) return true;
    return !executor->IsBusy();
}

bool ControlEncyclopedicExe::IsKeywordRunOver() const {
    Exe* executor = GetCursorExecutor();
    if (executor == nullptr || FamilyOf(executor) != Family::kKeyword) return true;
    return !executor->IsBusy();
}

// A click opens the family's link under the pointer; the key opens the family only while the other has no link.
bool ControlEncyclopedicExe::OpenDirectly(bool character) {
    Exe* own = character ? CharacterExecutor() : KeywordExecutor();
    Exe* other = character ? KeywordExecutor() : CharacterExecutor();
    const int32_t ownLinks = LinkCount(own);
    if (ownLinks == 0) return false;
    const bool clicked = IsLeftClickTriggered();
    int32_t chosen = -1;
    if (clicked) {
        chosen = HitTest(*own, record_.message, false);
        // A click beside this family's links declines, which lets the table try the other family.
        if (chosen < 0) return false;
    } else if (LinkCount(other) > 0) {
        return false;
    }
    const bool picked = chosen >= 0;
    // After a click the flags keep the other family out of the gathering. For the key no flag is
    // needed, as the other family has no links then.
    BuildLinkList(record_.message, character && picked, !character && picked);
    Exe* cursor = GetCursorExecutor();
    if (cursor == nullptr) return false;
    // HitTest counts within the executor, so its answer fits state byte 3 without conversion.
    if (picked) cursor->SetStateByte3(chosen);
    const int result = cursor->Run(record_.message);
    if (character) {
        // A character run that answers 1 counts as not opened, and the table goes on to the next
        // branch. The keyword result is not examined.
        if (result == 1) return false;
        if (ownLinks > 1 && !clicked) PlaySeIfEnabled(kSelectSound);
        return true;
    }
    if (!clicked) PlaySeIfEnabled(kSelectSound);
    return true;
}

// Moves the selection by one link with wrap-around. True keeps the selection row and ends the
// step's branch search, so a move and an opening do not fall into the same step.
bool ControlEncyclopedicExe::Navigate() {
    if (!LoaderIdle()) return false;
    const bool next = IsNextTriggered();
    const bool previous = IsPreviousTriggered();
    if (!next && !previous) {
        // Without a move the current link is highlighted again, and false passes the step on to
        // cancelling and opening.
        HighlightCurrentLink(record_.message);
        return false;
    }
    const int32_t current = static_cast<int32_t>(record_.linkIndex);
    // Next wins when both are triggered. With three links, next from 2 gives 0 and previous from 0
    // gives 2.
    const int32_t index = WrapLinkIndex(next ? current + 1 : current - 1);
    const std::size_t node = GetNodeAt(index);
    const int32_t ordinal = GetOrdinalInExecutor(node);
    if (ordinal >= 0) {
        Exe* executor = record_.linkList[node];
        executor->SetStateByte3(ordinal);
        executor->RestartHighlight();
        executor->DrawLinkHighlightUnlessHidden(ordinal, record_.message);
    }
    // Widening with the sign lets an index of -1, possible when no links are left, come back as -1
    // when it is cast to 32 bits again.
    record_.linkIndex = static_cast<uint64_t>(static_cast<int64_t>(index));
    PlaySeIfEnabled(kSelectSound);
    return true;
}

void ControlEncyclopedicExe::RunCursorExecutor() {
    Broadcast(kRunEvent);
    Exe* executor = GetCursorExecutor();
    if (executor == nullptr) return;
    // Drawn before the run, so that what the executor draws for its page comes after the
    // background.
    if (executor->IsPageShown()) DrawEncyclopediaBackground();
    executor->Run(record_.message);
}
