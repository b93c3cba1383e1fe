// The content checks run when the game enters the intermission and when a save is loaded: the stage package of a
// bonus stage, the first benefits, the clear parts still owed for cleared bonus records and the announcement of
// bonus records that become playable. A request is prepared once, then the runner is called every frame.
#pragma once
#include <cstdint>

#include "script/addons/content_scan.h"
#include "script/addons/first_benefits.h"

// Request flags.
inline constexpr uint32_t kCheckStagePackage = 0x1;
inline constexpr uint32_t kCheckFirstBenefits = 0x8;
inline constexpr uint32_t kCheckOwedParts = 0x10;
inline constexpr uint32_t kCheckAnnounce = 0x20;
inline constexpr uint32_t kCheckFirstPass = 0x80;
inline constexpr uint32_t kCheckStagePackageMissing = 0x100;
// The intermission entry's flag set.
inline constexpr uint32_t kIntermissionEntryChecks = kCheckFirstBenefits | kCheckOwedParts | kCheckAnnounce;

// RunContentChecks results.
inline constexpr int kChecksDone = 0;
inline constexpr int kChecksStagePackageFailed = 1;
inline constexpr int kChecksStagePackageMissing = 3;
inline constexpr int kChecksRunning = 5;

struct ContentCheckRequest {
    char scenarioId[8] = {};
    char stagePackageKey[kStagePackageKeySize] = {};
    uint32_t requested = 0;
    uint32_t working = 0;
    int32_t state = 0;
};

// The request for the scenario (at most 8 characters kept) with the low 8 bits of `flags`, less those that have
// nothing to do; the runner starts again at state 0.
void PrepareContentChecks(const char* scenarioId, uint32_t flags);
// 5 while running, 0 when done, 3 when the stage package is not found, 1 when it failed to load.
int RunContentChecks();
const ContentCheckRequest& GetContentCheckRequest();
