// The encyclopedia layer's keyword executor: the keyword positions of the frame and the forwarding to the link
// control and to the executor it runs.
#include "dialogue/keywords/keyword_exec.h"

#include <cstddef>

#include "data/heap_singleton.h"
#include "encyclopedia/links/encyclopedic_executors.h"

namespace {

// Every call made through here creates the control if it does not exist yet, so even a plain query
// such as IsBusy can bring it into being, idle and without links.
ControlEncyclopedicExe* Control() { return ControlEncyclopedicExe::Instance(); }
// Null while the control's cursor is not in its link list, so each caller checks it and answers
// false.
rask::mt::BaseEncyclopedicExe* CursorExecutor() { return Control()->GetCursorExecutor(); }

}  // namespace

namespace rask::mt {

KeywordExec* KeywordExec::Instance() { return HeapSingleton<KeywordExec>::Get(); }

// The control's link list holds plain executor pointers, so it is emptied along with this object.
// DropLinksIfAny is used instead of Control(), which would create a control during teardown.
void KeywordExec::DestroyInstance() {
    if (!HeapSingleton<KeywordExec>::Exists()) return;
    HeapSingleton<KeywordExec>::Destroy();
    ControlEncyclopedicExe::DropLinksIfAny();
}

// Takes the first entry whose free is 1 and keeps only x of the pair. With entries 0 and 1 taken,
// the position goes to entry 2; with all taken, nothing changes and the result is false.
bool KeywordExec::PushKeywordPosition(KeywordPositionPair position) {
    for (KeywordPositionEntry& entry : positions_) {
        if (entry.free != 1) continue;
        entry = {0, position.x};
        return true;
    }
    return false;
}

// Push finds room again only because a default entry counts as free.
void KeywordExec::ClearKeywordPositions() { positions_.fill({}); }

// True says only that n is in range: an entry still free is copied out too, so the caller has to
// check its free field. On false, out is left untouched.
bool KeywordExec::GetKeywordPosition(int32_t n, KeywordPositionEntry& out) const {
    if (n < 0 || n >= kPositionCount) return false;
    out = positions_[static_cast<std::size_t>(n)];
    return true;
}

void KeywordExec::UseBackLogExecutor() { Control()->UseBackLogExecutor(); }
void KeywordExec::UseMessageExecutor() { Control()->UseMessageExecutor(); }

void KeywordExec::Reset() { Control()->ResetKeywordExecutors(); }
bool KeywordExec::IsBusy() { return Control()->IsBusy(); }

bool KeywordExec::IsPageShown() {
    BaseEncyclopedicExe* cursor = CursorExecutor();
    return cursor != nullptr && cursor->IsPageShown();
}
bool KeywordExec::PollPageShown() {
    BaseEncyclopedicExe* cursor = CursorExecutor();
    return cursor != nullptr && cursor->PollPageShown();
}
bool KeywordExec::WasPageOpened() {
    BaseEncyclopedicExe* cursor = CursorExecutor();
    return cursor != nullptr && cursor->WasPageOpened();
}
bool KeywordExec::WasPageClosed() {
    BaseEncyclopedicExe* cursor = CursorExecutor();
    return cursor != nullptr && cursor->WasPageClosed();
}
void KeywordExec::ClearFlagBit2() {
    if (BaseEncyclopedicExe* cursor = CursorExecutor()) cursor->ClearFlagBit2();
}

// Searches the link list for the back log's executor instead of asking the cursor's, so the answer
// does not depend on which link is selected.
bool KeywordExec::IsSelecting() {
    BaseEncyclopedicExe* backLog = Control()->FindBackLogExecutor();
    return backLog != nullptr && backLog->IsSelecting();
}

// The result comes from the row reached after the step: 1 when the control is back at row 0, 2 on
// any other row.
int KeywordExec::Run(void* message) {
    ControlEncyclopedicExe* control = Control();
    control->Step(message);
    return control->IsBusy() ? 2 : 1;
}

// The message layer passes the line's command record as the message of the step.
int32_t KeywordExec::Run(const EvSrcRecord* record) {
    // The cast to void* picks the member overload; a record pointer would match this static
    // function again and recurse without end.
    return Instance()->Run(static_cast<void*>(const_cast<EvSrcRecord*>(record)));
}
bool KeywordExec::IsPending() { return Instance()->IsBusy(); }
bool KeywordExec::IsActive() { return Instance()->IsPageShown(); }
// The poll is made for its effect alone; its answer is dropped.
void KeywordExec::Hold() { Instance()->PollPageShown(); }
bool KeywordExec::IsBackLogOpen() { return Instance()->IsSelecting(); }
bool KeywordExec::HasOpened() { return Instance()->WasPageOpened(); }
bool KeywordExec::IsClosing() { return Instance()->WasPageClosed(); }
void KeywordExec::BeginKeywordFrame() { Instance()->ClearFlagBit2(); }
bool KeywordExec::IsBackLogRequested() {
    BaseEncyclopedicExe* cursor = CursorExecutor();
    return cursor != nullptr && cursor->GetFlagBit2();
}
void KeywordExec::SelectMessageExecutor() { Instance()->UseMessageExecutor(); }
void KeywordExec::SelectBackLogExecutor() { Instance()->UseBackLogExecutor(); }
// Bit 0 is kept on this object, whereas bit 2 is read and cleared on the cursor's executor.
void KeywordExec::SetStoryDemoFlag() { Instance()->SetFlagBit0(); }
void KeywordExec::ClearStoryDemoFlag() { Instance()->ClearFlagBit0(); }
bool KeywordExec::IsStoryDemo() { return Instance()->GetFlagBit0(); }

}  // namespace rask::mt
