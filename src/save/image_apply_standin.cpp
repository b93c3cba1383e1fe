// Stand-in: the loaded image is not applied. The stage and system apply routines ask for the soft reset of a loaded
// image (reason 11) and main state 27 then goes straight on to the state the file leads to (62 for a stage file, 58
// for a system file); the settings part and the BGM data are not taken over.
#include "save/image_apply.h"

#include "app/flow/soft_reset.h"
#include "base/main_sequence_state.h"
#include "base/standin_calls.h"

namespace {

bool g_standInApplyPending = false;
MainSeq g_standInApplyTarget = kSeqMapLoop;

void ApplyLaterStandIn(MainSeq target) {
    g_standInApplyPending = true;
    g_standInApplyTarget = target;
    StoreSoftResetLock(0);
    PostSoftResetReason(kResetLoadedImage);
}

}  // namespace

void ApplyStageImageLater(const uint8_t*, uint32_t) { ApplyLaterStandIn(kSeqBonusCheckReset); }
void ApplySystemImageLater(const uint8_t*, uint32_t) { ApplyLaterStandIn(kSeqMapLoop); }

bool RunPendingImageApply(char*) {
    if (g_standInApplyPending) {
        g_standInApplyPending = false;
        SetMainSequence(g_standInApplyTarget);
    }
    return false;
}

void ApplySettingsPart(const uint8_t*, uint32_t) { NoteStandInCall("ApplySettingsPart"); }
void ApplyBgmDataImage(std::span<const uint8_t>) { NoteStandInCall("ApplyBgmDataImage"); }
