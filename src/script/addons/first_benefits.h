// The first benefits of the "FirstBenefits" add-on package: two unit pairs join the roster (or come back, or are
// upgraded), two parts are added and, at some scenarios, the new units are placed into squads; the message that
// tells what was granted; the benefit flag that keeps the grant from happening twice (mirrored in game flag 0); and
// the two fixed roster operations that take the benefits back (script function table entries 2 and 3).
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int kBenefitPairCount = 2;
inline constexpr int kBenefitMessageSize = 1024;
inline constexpr int kBenefitForbidFlagA = 649;
inline constexpr int kBenefitForbidFlagB = 641;
inline constexpr int kBenefitPartsRemovedFlag = 662;

struct BenefitUnitIds {
    int32_t robotId;
    int32_t pilotId;
};

// What the last grant handed out, for its message.
struct BenefitGrantRecord {
    BenefitUnitIds pairs[kBenefitPairCount] = {};
    int32_t pairCount = 0;
    int32_t lastGrantKind = 0;  // 0 new entry, 2 rejoin
    bool partsGranted = false;
};

// 0 before the first benefits were handled, 1 afterwards.
uint8_t GetBenefitFlag();
// Stores the value; 1 sets game flag 0, anything else clears it.
void SetBenefitFlag(uint8_t value);
// Game flag 0 := (benefit flag = 1); run when progress data is made.
void SyncBenefitFlagToGameFlag();
// Benefit flag := game flag 0; run when a save is loaded.
void LoadBenefitFlagFromGameFlag();
// Game flags 649 and 641 both clear.
bool IsBenefitGrantAllowed();

// The robot (pilot) id of the first alternative of pair 0 or 1 that the second unit list holds; -1 when neither.
int32_t FindPresentBenefitRobot(int pair);
int32_t FindPresentBenefitPilot(int pair);
bool IsLeaveAfterGrantScenario(const char* id);

// The grant for the scenario `id`; nothing when the grant is forbidden.
void GrantFirstBenefits(const char* id);
const BenefitGrantRecord& GetBenefitGrantRecord();
// The message of the last grant into the buffer (cleared first); always true.
bool BuildBenefitMessage(char* buffer, std::size_t size);

// SC_CFUNCTION_CALL entry 2: the benefit robots, then the benefit pilots, that the main unit list holds are spot
// erased. True.
bool EraseBenefitUnits();
// SC_CFUNCTION_CALL entry 3: one piece of each benefit part taken back, game flags 649 and 662 set. True.
bool RemoveBenefitParts();
