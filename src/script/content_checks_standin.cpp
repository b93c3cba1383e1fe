// Stand-in: the add-on content checks are not built. The benefit flag is whatever a test sets (0 at start); the
// content scan has nothing pending, and finishing it notes the call.
#include "script/content_checks.h"
#include "script/content_checks_standin.h"

#include "base/standin_calls.h"

namespace {

uint8_t g_standInBenefitFlag = 0;

}  // namespace

void standin::SetBenefitFlag(uint8_t value) { g_standInBenefitFlag = value; }

uint8_t GetBenefitFlag() { return g_standInBenefitFlag; }

void FinishPendingContentScan() { NoteStandInCall("FinishPendingContentScan"); }
