// The character-name link executor: its step table (idle, open at once, selection, and the page opened from either)
// over the character name table, the runtime character index and the encyclopedia's entry points.
#include <array>

#include "data/master/data_from_file.h"
#include "data/heap_singleton.h"
#include "dialogue/sound/message_sound.h"
#include "dialogue/state/run_state.h"
#include "data/providers/character_name_runtime_info.h"
#include "encyclopedia/screen/encyclopedia_screen.h"
#include "encyclopedia/links/encyclopedic_executors.h"
#include "data/providers/indices_list.h"
#include "encyclopedia/pages/input_queries.h"

namespace {

// The message layer's key codes of the six inputs.
constexpr int32_t kKeyOpen = 13;
// Together with the codes below, these are only asked of the key mediator: an input whose code is
// refused is treated as if it had not come.
constexpr int32_t kKeyOpenFromSelection = 14;
constexpr int32_t kKeyNext = 15;
constexpr int32_t kKeyPrevious = 17;
constexpr int32_t kKeyLeaveSelection = 19;
constexpr int32_t kKeyClosePage = 20;
constexpr int32_t kSelectSound = 18;

// Indexes into the step table; Run keeps the current one in row_. The two page rows share their
// action and checks and differ only in where they go once the page closes.
constexpr int32_t kIdleRow = 0;
constexpr int32_t kOpenAtOnceRow = 2;
constexpr int32_t kSelectionRow = 8;
constexpr int32_t kPageAtOnceRow = 13;
constexpr int32_t kPageFromSelectionRow = 14;

::CharacterNameRuntimeInfo& Names() { return *::CharacterNameRuntimeInfo::Instance(); }
bool KeyAllowed(int32_t code) { return MtA::KeyMediator::Instance()->Check(code); }
// Entering from idle, opening from the selection and the cancel key on a page all wait for this;
// moving in the selection and leaving it do not.
bool LoaderIdle() { return rask::mt::DataFromFile::Instance()->IsIdle(); }

}  // namespace

// The actions and checks of the step table, static so that their addresses can sit in a constexpr
// array. A check does the work of its own transition before it answers true (rebuilding the index,
// starting or closing the page), so calling one merely to ask has side effects.
struct PilotSteps {
    using Exe = PilotEncyclopedicExe;

    // The key (selection back to the first name) or else a left click.
    static bool Trigger(Exe& exe) {
        // Tested before the click, so when both come together the selection still goes back to 0;
        // a click alone leaves the selection as it was.
        if (IsInputAction21TriggeredAlt() && KeyAllowed(kKeyOpen)) {
            exe.SetStateByte3(0);
            return true;
        }
        return IsLeftClickTriggered();
    }
    static bool RebuildRuntimeIndex() { return MtA::Ency::IndicesListOfRuntimeMake::Instance()->Rebuild(); }

    static bool PilotCanOpenDirectly(Exe& exe) {
        if (!Trigger(exe) || !LoaderIdle()) return false;
        // With several names the key alone is refused here and falls to PilotCanEnterSelection,
        // which Run tries next. With 3 names, for example, the key leads to row 8 and a left click
        // to row 2.
        if (exe.GetLinkCount() != 1 && !IsLeftClickTriggered()) return false;
        return RebuildRuntimeIndex();
    }
    static bool PilotCanEnterSelection(Exe& exe) {
        if (!Trigger(exe) || !LoaderIdle() || exe.GetLinkCount() <= 1) return false;
        return RebuildRuntimeIndex();
    }
    static void PilotHighlightSelected(Exe& exe) {
        const int32_t selected = exe.GetStateByte3();
        if (selected < 0) return;
        // Set even when state byte 0 or 1 keeps the highlight below from being drawn.
        exe.SetFlagBit2();
        if (exe.GetStateByte0() || exe.GetStateByte1()) return;
        const int32_t index = Names().IndexOfNthListedName(selected);
        if (index >= 0) Names().DrawNameHighlight(index);
    }
    // Opens the character dictionary on the selected name; a failed start is closed again and retried next step.
    static bool PilotStartCharacterPage(Exe& exe) {
        MtA::Ency::IndicesListOfRuntimeMake::Instance()->SetStartPosition(
            static_cast<uint64_t>(static_cast<int64_t>(exe.GetStateByte3())));
        // After a failure the row stays the same: the open-at-once row tries again by itself on
        // the next Run, while the selection row needs the open input once more.
        if (!StartEncyclopedia(4, 1, -1)) {
            CloseEncyclopedia();
            return false;
        }
        // Lasts for one step, since Run clears state bytes 4 and 5 at its start.
        exe.SetStateByte4(1);
        return true;
    }
    static bool PilotOpenSelectedPage(Exe& exe) { return PilotStartCharacterPage(exe); }
    static void PilotSelectionAction(Exe& exe) {
        exe.SetFlagBit1(false);
        // Drawn before the move below, so this action highlights a changed selection from the next
        // step on.
        PilotHighlightSelected(exe);
        if (exe.GetLinkCount() == 1) return;
        const bool next = IsNextTriggered();
        const bool previous = IsPreviousTriggered();
        // When both inputs come in one step both keys must be allowed, and the move then goes
        // forward because next decides the direction.
        if (next && !KeyAllowed(kKeyNext)) return;
        if (!next && !previous) return;
        if (previous && !KeyAllowed(kKeyPrevious)) return;
        exe.MoveSelection(next ? 1 : -1);
        PlaySeIfEnabled(kSelectSound);
    }
    static bool PilotOpenFromSelection(Exe& exe) {
        if (!LoaderIdle() || !IsInputAction21Triggered() || !KeyAllowed(kKeyOpenFromSelection)) return false;
        return PilotStartCharacterPage(exe);
    }
    static bool PilotLeaveSelection(Exe& exe) {
        if (!IsCancelTriggeredAlt1() || !KeyAllowed(kKeyLeaveSelection)) return false;
        exe.closeRequested = 0;
        PlaySeIfEnabled(kSelectSound);
        return true;
    }
    static void PilotPageAction(Exe& exe) {
        exe.SetFlagBit1(true);
        // While state byte 1 is set the page is not stepped and stepResult keeps the 0 from Run,
        // so only a close request or the cancel key can end the page.
        if (!exe.GetStateByte1()) exe.stepResult = StepEncyclopedia() ? 1 : 0;
    }
    static bool PilotCloseOnRequest(Exe& exe) {
        // Run clears closeRequested before the row's action, so only a request raised later in the
        // same step is seen here.
        if (exe.closeRequested == 0) return false;
        exe.closeRequested = 0;
        exe.SetFlagBit1(false);
        CloseEncyclopedia();
        exe.SetStateByte5(1);
        return true;
    }
    static bool PilotCloseOnEnd(Exe& exe) {
        // A page that ends by itself closes whatever the loader is doing; only the cancel key has
        // to wait for it.
        if (exe.stepResult != 1 && !(LoaderIdle() && IsCancelTriggeredAlt2() && KeyAllowed(kKeyClosePage))) {
            return false;
        }
        CloseEncyclopedia();
        exe.SetFlagBit1(false);
        exe.SetStateByte5(1);
        return true;
    }
};

namespace {

using PilotExecRow = PilotEncyclopedicExe::PilotExecRow;

// A row holds its action, two checks and the row that follows each of them. The -1 of the
// open-at-once row is never taken, because that row has no second check.
constexpr std::array<PilotExecRow, 16> kPilotSteps = [] {
    std::array<PilotExecRow, 16> rows{};
    rows[kIdleRow] = {nullptr, PilotSteps::PilotCanOpenDirectly, PilotSteps::PilotCanEnterSelection, kOpenAtOnceRow,
                      kSelectionRow};
    rows[kOpenAtOnceRow] = {PilotSteps::PilotHighlightSelected, PilotSteps::PilotOpenSelectedPage, nullptr, kPageAtOnceRow, -1};
    rows[kSelectionRow] = {PilotSteps::PilotSelectionAction, PilotSteps::PilotOpenFromSelection, PilotSteps::PilotLeaveSelection,
                           kPageFromSelectionRow, kIdleRow};
    rows[kPageAtOnceRow] = {PilotSteps::PilotPageAction, PilotSteps::PilotCloseOnRequest, PilotSteps::PilotCloseOnEnd, kIdleRow,
                            kIdleRow};
    rows[kPageFromSelectionRow] = {PilotSteps::PilotPageAction, PilotSteps::PilotCloseOnRequest, PilotSteps::PilotCloseOnEnd,
                                   kSelectionRow, kSelectionRow};
    return rows;
}();

}  // namespace

PilotEncyclopedicExe* PilotEncyclopedicExe::Instance() { return HeapSingleton<PilotEncyclopedicExe>::Get(); }

void PilotEncyclopedicExe::DestroyInstance() { HeapSingleton<PilotEncyclopedicExe>::Destroy(); }

bool PilotEncyclopedicExe::GetLinkSortKey(int32_t index, float& key) {
    const ::CharacterNameRuntimeInfo::Entry* entry = Names().GetNthListedName(index);
    if (entry == nullptr) return false;
    // Links are ordered by the name's y; when there is no such name the key is left untouched.
    key = entry->y;
    return true;
}

int32_t PilotEncyclopedicExe::GetLinkCount() { return Names().CountListedNames(); }

bool PilotEncyclopedicExe::DrawLinkHighlight(int32_t index, void*) {
    const int32_t count = GetLinkCount();
    if (count == 0 || index + 1 > count) return false;
    // True says that the link exists, not that anything was drawn: these state bytes suppress the
    // highlight without failing the call.
    if (GetStateByte0() || GetStateByte1()) return true;
    const int32_t table = Names().IndexOfNthListedName(index);
    if (table >= 0) Names().DrawNameHighlight(table);
    return true;
}

bool PilotEncyclopedicExe::GetLinkRect(int32_t index, void*, float& left, float& top, float& right, float& bottom) {
    const int32_t table = Names().IndexOfNthListedName(index);
    if (table < 0) return false;
    return Names().GetListedNameRect(table, left, top, right, bottom);
}

// Clears the marks of the previous step, runs the row's action, then tries the first check and,
// only if that fails, the second; with neither true the row stays. Returns 2 while busy, or 1
// after OnReset has put everything back.
int PilotEncyclopedicExe::Run(void*) {
    SetFlagBit1(false);
    SetStateByte4(0);
    SetStateByte5(0);
    stepResult = 0;
    closeRequested = 0;
    const PilotExecRow& row = kPilotSteps[static_cast<std::size_t>(row_)];
    if (row.action != nullptr) row.action(*this);
    int32_t next = row_;
    if (row.first != nullptr && row.first(*this)) {
        next = row.firstNext;
    } else if (row.second != nullptr && row.second(*this)) {
        next = row.secondNext;
    } else if (row.action == nullptr && row.first == nullptr && row.second == nullptr) {
        // A row with no action and no checks could never be left; -1 becomes the idle row below.
        next = -1;
    }
    row_ = next < 0 ? kIdleRow : next;
    if (IsBusy()) return 2;
    OnReset();
    return 1;
}

void PilotEncyclopedicExe::OnReset() {
    row_ = kIdleRow;
    SetFlagBit1(false);
    SetStateByte3(0);
}

// Wraps at both ends: with 3 names, 2 + 1 = 3 gives 0, and 0 - 1 = -1 gives 2.
void PilotEncyclopedicExe::MoveSelection(int32_t delta) {
    const int32_t count = GetLinkCount();
    int32_t selected = GetStateByte3() + delta;
    if (selected >= count) selected = 0;
    if (selected < 0) selected = count - 1;
    SetStateByte3(selected);
}

void PilotEncyclopedicExe::OnEvent11() { Instance()->closeRequested = 1; }
// Unlike PilotSelectionAction, the two event moves ask for no key permission, play no sound and
// work in whatever row is current.
void PilotEncyclopedicExe::OnEvent12() { Instance()->MoveSelection(1); }
void PilotEncyclopedicExe::OnEvent13() { Instance()->MoveSelection(-1); }
