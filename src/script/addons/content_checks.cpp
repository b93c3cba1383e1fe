/*
 * Works out which add-on checks a scenario needs and carries them out over many frames.
 * PrepareContentChecks fills the one shared request, g_request, and has to come first;
 * RunContentChecks then moves it on by one step a call. The first pass waits for the content scan,
 * settles what needs no screen and leaves the rest in `working`. The later states take bits out of
 * `working`, announcements before benefits, and come back to kNextCheck until none is left. A
 * stage package that is not loaded ends the run with a result of its own.
 */
#include "script/addons/content_checks.h"

#include "app/boot/system_message.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "script/addons/playable_notice.h"
#include "script/bonus/bonus_slots.h"
#include "script/flow/story_bonus.h"

#include <cstring>

namespace {

constexpr const char* kFirstBenefitsPackage = "FirstBenefits";
constexpr int32_t kNoticeClosedSe = 18;

enum RunnerState : int32_t {
    kFirstPass = 0,
    kNextCheck = 1,
    kOpenAnnouncement = 4,
    kWaitAnnouncement = 5,
    kGrantBenefits = 6,
    kWaitBenefitMessage = 7,
};

ContentCheckRequest g_request;

void FirstPassChecks(ContentCheckRequest& r) {
    uint32_t& flags = r.requested;
    if ((flags & kCheckStagePackage) != 0) {
        // A loaded package clears its bit. A failed one leaves the bit alone, which RunFirstPass
        // turns into result 1, and one not found adds 0x100, which gives result 3.
        const int status = GetContentStatus(kStageContentType, r.stagePackageKey);
        if (status == kContentLoaded) flags &= ~kCheckStagePackage;
        if (status == kContentNotFound) flags |= kCheckStagePackageMissing;
    }
    // Any status but loaded just drops the benefits; unlike the stage package, a missing one is no
    // error.
    if ((flags & kCheckFirstBenefits) != 0 && GetContentStatusByName(kFirstBenefitsPackage) != kContentLoaded) {
        flags &= ~kCheckFirstBenefits;
    }
    if ((flags & kCheckOwedParts) != 0) {
        RegrantBonusSlotParts();
        flags &= ~kCheckOwedParts;
    }
    if ((flags & kCheckAnnounce) != 0) {
        // scenarioId may use all 8 bytes without a terminator, so the copy has one byte more.
        char id[sizeof r.scenarioId + 1] = {};
        std::memcpy(id, r.scenarioId, sizeof r.scenarioId);
        if (!CollectAnnouncedBonusScenarios(id)) flags &= ~kCheckAnnounce;
    }
}

int RunFirstPass(ContentCheckRequest& r) {
    // With nothing requested the scan is not waited for: this call moves to kNextCheck with
    // `working` at 0, and the next one returns kChecksDone.
    if (r.requested == 0) {
        r.working = kCheckFirstPass;
    } else if (!IsContentScanReady()) {
        // The state stays kFirstPass, so the next frame asks the scan again.
        r.working = 0;
        return kChecksRunning;
    } else {
        r.working = r.requested;
        FirstPassChecks(r);
        // The added bit marks the pass as made: 0x38 becomes 0xB8 here and is 0x38 again once the
        // state moves on.
        r.working = r.requested + kCheckFirstPass;
    }
    if ((r.working & kCheckFirstPass) != 0) {
        if ((r.working & kCheckStagePackage) != 0) {
            return (r.working & kCheckStagePackageMissing) != 0 ? kChecksStagePackageMissing
                                                                 : kChecksStagePackageFailed;
        }
        r.working &= ~kCheckFirstPass;
        r.state = kNextCheck;
    }
    return kChecksRunning;
}

void OpenNextAnnouncement() {
    const char* titles[kPlayableNoticeTitleCount] = {};
    int32_t count = 0;
    // One notice takes at most kPlayableNoticeTitleCount titles. RunContentChecks asks for further
    // ones after the notice has closed and opens another if needed.
    while (count < kPlayableNoticeTitleCount) {
        const char* title = TakeBonusAnnouncement(true);
        if (title == nullptr) break;
        titles[count++] = title;
    }
    OpenPlayableNotice(titles, count);
}

void GrantBenefitsNow() {
    if (!IsBenefitGrantAllowed()) {
        // A forbidden grant counts as handled too: with the flag at 1, PrepareContentChecks drops
        // this check from later requests.
        SetBenefitFlag(1);
        g_request.state = kNextCheck;
        return;
    }
    char current[sizeof GetGameProgress().currentScenario + 1] = {};
    std::memcpy(current, GetGameProgress().currentScenario, sizeof GetGameProgress().currentScenario);
    GrantFirstBenefits(current);
    SetBenefitFlag(1);
    char message[kBenefitMessageSize];
    // The text is made from the record that GrantFirstBenefits leaves, so it has to be built after
    // the grant.
    BuildBenefitMessage(message, sizeof message);
    PostSystemMessage(message, 1, 0);
    g_request.state = kWaitBenefitMessage;
}

}  // namespace

void PrepareContentChecks(const char* scenarioId, uint32_t flags) {
    g_request = ContentCheckRequest{};
    const char* id = scenarioId != nullptr ? scenarioId : "";
    // strncpy writes no terminator when the id has 8 or more characters; `bounded` supplies it for
    // the calls below.
    std::strncpy(g_request.scenarioId, id, sizeof g_request.scenarioId);
    char bounded[sizeof g_request.scenarioId + 1] = {};
    std::memcpy(bounded, g_request.scenarioId, sizeof g_request.scenarioId);
    MakeStagePackageKey(bounded, g_request.stagePackageKey);
    // The mask keeps out 0x100, which only the first pass may set. The intermission set 0x38, with
    // the benefits handled and no bonus slot cleared, shrinks to 0x20 below.
    uint32_t requested = flags & 0xFFu;
    if (!IsBonusStageId(bounded)) requested &= ~kCheckStagePackage;
    if (GetBenefitFlag() != 0) requested &= ~kCheckFirstBenefits;
    if (!IsAnyBonusSlotCleared()) requested &= ~kCheckOwedParts;
    if (GetGameProgress().playthroughCount > 0) requested &= ~kCheckAnnounce;
    g_request.requested = requested;
    if (requested != 0) ResetContentScanNotice();
    g_request.state = kFirstPass;
}

int RunContentChecks() {
    ContentCheckRequest& r = g_request;
    switch (r.state) {
    case kFirstPass:
        return RunFirstPass(r);
    case kNextCheck:
        if (r.working == 0) return kChecksDone;
        if ((r.working & kCheckAnnounce) != 0) {
            // The bit goes before its state runs, so the return to kNextCheck cannot choose the
            // same check twice.
            r.working &= ~kCheckAnnounce;
            r.state = kOpenAnnouncement;
        } else if ((r.working & kCheckFirstBenefits) != 0) {
            r.working &= ~kCheckFirstBenefits;
            r.state = kGrantBenefits;
        } else {
            // Only bits no state handles remain: they end the checks.
            r.working = 0;
        }
        return kChecksRunning;
    case kOpenAnnouncement:
        OpenNextAnnouncement();
        r.state = kWaitAnnouncement;
        return kChecksRunning;
    case kWaitAnnouncement:
        if (StepPlayableNotice() == 1) {
            GetSoundManager().PlaySe(kNoticeClosedSe, 0);
            ClosePlayableNotice();
            r.state = TakeBonusAnnouncement(false) != nullptr ? kOpenAnnouncement : kNextCheck;
        }
        return kChecksRunning;
    case kGrantBenefits:
        GrantBenefitsNow();
        return kChecksRunning;
    case kWaitBenefitMessage:
        if (!UpdateSystemMessage()) r.state = kNextCheck;
        return kChecksRunning;
    default:
        return kChecksRunning;
    }
}

const ContentCheckRequest& GetContentCheckRequest() { return g_request; }
