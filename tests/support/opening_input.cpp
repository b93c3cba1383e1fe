/*
 * Each call looks at the prologue manager or the sortie flow afresh and turns what it finds into
 * at most one press. Nothing is remembered between calls, so a caller simply repeats them until
 * the prologue or the sortie preparation is past.
 */
#include "support/opening_input.h"

#include "base/main_sequence_services.h"
#include "support/scripted_services.h"
#include "ui/prologue/prologue_manager.h"
#include "ui/ui_task.h"
#include "unitdev/sortie/select_list.h"
#include "unitdev/sortie/sortie_context.h"
#include "unitdev/sortie/sortie_flow.h"

#include <algorithm>

namespace testsupport {

namespace {

void Press(int action) {
    Trigger(action);
    // The any-input action goes with the named one, as a real key would raise both.
    Trigger(kActionBitAnyInput);
}

}  // namespace

bool PressToSkipPrologue() {
    const KZT_PrologueMng* prologue = GetPrologueManager();
    if (prologue == nullptr || prologue->state != kPrologueRunning || prologue->skipCounter > 0 || prologue->done) {
        return false;
    }
    Press(kActionBitStart);
    return true;
}

bool PrologueOpen() { return GetPrologueManager() != nullptr; }

bool PrologueSkipping() {
    const KZT_PrologueMng* prologue = GetPrologueManager();
    return prologue != nullptr && prologue->skipCounter > 0;
}

std::string PrologueTitle() {
    const KZT_PrologueMng* prologue = GetPrologueManager();
    // The states are compared by order, so one after kPrologueRunning still gives the title; the
    // line count guards Text(0).
    if (prologue == nullptr || prologue->state < kPrologueRunning || prologue->data.LineCount() == 0) return {};
    return std::string(prologue->data.Text(0));
}

bool SortieQuestionOpen() {
    return GetSortieFlowContext() != nullptr && GetSortieFlowCurrentTask() == kRobotListTask &&
           (GetSortieSelectList().stateFlags & kTaskInputOff) != 0;
}

bool PressTowardsSortieLaunch(int32_t squads) {
    const SortieContext* context = GetSortieFlowContext();
    if (context == nullptr) return false;
    switch (GetSortieFlowCurrentTask()) {
    case kRobotMenuTask:
        Press(kActionBitOk);
        return true;
    case kRobotListTask: {
        const int32_t candidates = context->candidates.Count();
        // With 3 candidates, squads 5 or -1 both give 3, and squads 2 gives 2.
        const int32_t wanted = squads < 0 ? candidates : std::min(squads, candidates);
        // CountSelectedSquads is read anew, so each marked squad brings the switch to "Start"
        // nearer.
        const bool marking = !SortieQuestionOpen() && CountSelectedSquads() < wanted;
        Press(SortieQuestionOpen() || marking ? kActionBitOk : kActionBitStart);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace testsupport
