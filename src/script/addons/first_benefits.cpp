/*
 * Hands out two robot and pilot pairs and two parts, tells the player what came, and can take them
 * back. GrantFirstBenefits chooses one alternative of the pairs by scenario number, runs roster
 * entries for each pair, places units into squads and adds the parts, noting the outcome in
 * g_grant. BuildBenefitMessage reads that record, so it belongs after the grant. The roster
 * changes all go through the unit entry executor, and the lists are only searched to decide which
 * entries to run.
 */
#include "script/addons/first_benefits.h"

#include "app/progress/game_progress.h"
#include "base/ui_strings.h"
#include "data/lists/coordinator_finder.h"
#include "data/scenario/scenario_table.h"
#include "rules/parts/parts_stock.h"
#include "rules/roster/unit_lists.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/unit_container.h"
#include "script/entry/unit_entry_executor.h"
#include "script/entry/unit_entry_record.h"
#include "data/providers/message_text.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr int kBenefitGameFlag = 0;
constexpr int kAlternativeCount = 2;

// Pair, then alternative: {robot id, pilot id}.
constexpr BenefitUnitIds kBenefitPairs[kBenefitPairCount][kAlternativeCount] = {
    {{0x31C0001A, static_cast<int32_t>(0xC970001Au)}, {0x31C0011A, static_cast<int32_t>(0xC970001Au)}},
    {{0x31D0001A, static_cast<int32_t>(0xC980001Au)}, {0x31D0011A, static_cast<int32_t>(0xC980001Au)}},
};

// Zero-ended.
constexpr std::array<int32_t, 3> kBenefitParts = {70, 71, 0};

// At these scenarios GrantPair ends with a leave entry, so the pair is granted and then sent away
// again.
constexpr std::array<const char*, 6> kLeaveAfterGrantScenarios = {"011", "012", "013", "015", "016", "017"};

// One pair put into one squad slot at one scenario; a scenario may own several rows. The ids are
// written out in each row and not taken from the alternative just granted, so a change to the pair
// table has to be carried over here.
struct SquadPlacement {
    const char* scenarioId;
    int32_t robotId;
    int32_t pilotId;
    int32_t slotIndex;
};

constexpr std::array<SquadPlacement, 9> kSquadPlacements = {{
    {"003", 0x31C0001A, static_cast<int32_t>(0xC970001Au), 91},
    {"003", 0x31D0001A, static_cast<int32_t>(0xC980001Au), 92},
    {"007b", 0x31C0001A, static_cast<int32_t>(0xC970001Au), 95},
    {"007b", 0x31D0001A, static_cast<int32_t>(0xC980001Au), 96},
    {"320", 0x31D0011A, static_cast<int32_t>(0xC980001Au), 24},
    {"331", 0x31C0001A, static_cast<int32_t>(0xC970001Au), 19},
    {"331", 0x31D0001A, static_cast<int32_t>(0xC980001Au), 20},
    {"349", 0x31D0001A, static_cast<int32_t>(0xC980001Au), 20},
    {"349", 0x31C0001A, static_cast<int32_t>(0xC970001Au), 21},
}};

// The robots, then the pilots, that EraseBenefitUnits takes off the roster.
constexpr std::array<int32_t, 4> kErasedRobots = {0x31C0001A, 0x31C0011A, 0x31D0001A, 0x31D0011A};
// Two pilots suffice against four robots, because both alternatives of a pair share their pilot.
constexpr std::array<int32_t, 2> kErasedPilots = {static_cast<int32_t>(0xC970001Au), static_cast<int32_t>(0xC980001Au)};

constexpr const char* kMessageConfirm = "TBT_SCEDLG_DLC_CHECK_BENEFIT_CONFIRM";
constexpr const char* kMessagePartsOnly = "TBT_SCEDLG_DLC_CHECK_BENEFIT_OK_PARTS";
constexpr const char* kMessageUnits = "TBT_SCEDLG_DLC_CHECK_BENEFIT_OK";
constexpr const char* kMessagePartsToo = "TBT_SCEDLG_DLC_CHECK_BENEFIT_GET_PARTS_TOO";
constexpr const char* kIndent = "\u3000\u3000";
constexpr const char* kBenefitPartSeparator = "\uFF0F";

// Kept beside game flag 0, with one function for each direction: SyncBenefitFlagToGameFlag writes
// the game flag from it and LoadBenefitFlagFromGameFlag reads it back.
uint8_t g_benefitFlag = 0;
// Emptied at the start of each permitted grant and kept until the next one, so the message can be
// built later.
BenefitGrantRecord g_grant;

std::string_view CurrentScenarioId() {
    const char* id = GetGameProgress().currentScenario;
    // The stored id may fill its field without a terminator, so the length is bounded by the
    // field.
    return {id, strnlen(id, sizeof GetGameProgress().currentScenario)};
}

bool SecondListHasRobot(int32_t robotId) {
    return vela::mt::CoordinatorFinder(&GetSecondUnitList()).HasRobotId(robotId);
}
bool SecondListHasPilot(int32_t pilotId) {
    return vela::mt::CoordinatorFinder(&GetSecondUnitList()).HasPilotId(pilotId);
}
bool MainListHasRobot(int32_t robotId) { return vela::mt::CoordinatorFinder(&GetMainUnitList()).HasRobotId(robotId); }
bool MainListHasPilot(int32_t pilotId) { return vela::mt::CoordinatorFinder(&GetMainUnitList()).HasPilotId(pilotId); }

// An id of -1 means that the entry has no robot or pilot in that place, which lets robots and
// pilots be handled by separate entries.
void RunEntry(int32_t kind, int32_t robotId, int32_t pilotId, int32_t secondRobotId = -1, int32_t secondPilotId = -1,
              int16_t value3 = 0, int16_t value4 = 0) {
    ExecuteSingleUnitEntry(kind, robotId, pilotId, 0, secondRobotId, 0, 0, secondPilotId, value3, value4, 0);
}

void RecordPair(const BenefitUnitIds& ids, int32_t grantKind) {
    if (g_grant.pairCount >= kBenefitPairCount) return;
    g_grant.pairs[g_grant.pairCount++] = ids;
    g_grant.lastGrantKind = grantKind;
}

// Brings one pair to the chosen alternative. A robot absent from the second list is entered as
// new; one that is present rejoins if the main list has it, and is then upgraded if it is the
// other alternative. For pair 0 and alternative 1 with 0x31C0001A on both lists, that robot
// rejoins and is upgraded to 0x31C0011A. The pilot is treated separately, and the two are joined
// at the end.
void GrantPair(int pair, int alternative, int32_t scenarioNumber, const char* id) {
    const BenefitUnitIds chosen = kBenefitPairs[pair][alternative];
    const int32_t robot = FindPresentBenefitRobot(pair);
    if (robot == -1) {
        RunEntry(kEntryNew, chosen.robotId, -1);
        RecordPair(chosen, kEntryNew);
    } else {
        if (MainListHasRobot(robot)) {
            RunEntry(kEntryRejoin, robot, -1);
            // The chosen ids are recorded, not the found one, so the message names the robot as it
            // is after the upgrade below. A robot that is not on the main list is not recorded,
            // even when it is upgraded.
            RecordPair(chosen, kEntryRejoin);
        }
        if (robot != chosen.robotId) RunEntry(kEntryVersionUp, robot, -1, chosen.robotId);
    }
    const int32_t pilot = FindPresentBenefitPilot(pair);
    if (pilot == -1) {
        // The entry's two value fields are 16 bits wide, so the scenario number is narrowed before
        // it is passed as both.
        const auto n = static_cast<int16_t>(scenarioNumber);
        RunEntry(kEntryNew, -1, chosen.pilotId, -1, -1, n, n);
    } else if (MainListHasPilot(pilot)) {
        RunEntry(kEntryRejoin, -1, pilot);
        if (pilot != chosen.pilotId) RunEntry(kEntryVersionUp, -1, pilot, -1, chosen.pilotId);
    }
    // Has to follow the entries above, since it names the chosen ids, which an upgrade may only
    // just have brought in.
    RunEntry(kEntryRideChange, chosen.robotId, chosen.pilotId);
    if (IsLeaveAfterGrantScenario(id)) RunEntry(kEntryLeave, chosen.robotId, chosen.pilotId);
}

void PlaceIntoSquads() {
    const std::string_view current = CurrentScenarioId();
    for (const SquadPlacement& row : kSquadPlacements) {
        // The search goes on after a match because a scenario can have more than one row: \"331\"
        // fills slots 19 and 20.
        if (current != row.scenarioId) continue;
        UnitEntryRecord record;
        record.kind = kEntryTeamEdit;
        record.operationCode = EntryOperationCode(kEntryTeamEdit);
        record.slotIndex = row.slotIndex;
        record.teamValue = 0;
        record.robotId = row.robotId;
        record.pilotId = row.pilotId;
        record.secondRobotId = -1;
        record.secondPilotId = -1;
        record.options = kEntryOptionDefault;
        ExecuteUnitEntries(&record, 1, -1, 1);
    }
}

void Append(char* buffer, std::size_t size, const char* text) { StrAppendSafe(buffer, text, size); }

void AppendBenefitText(char* buffer, std::size_t size, const char* key) {
    char text[kBenefitMessageSize];
    Append(buffer, size, GetMessageText(key, text, sizeof text));
}

}  // namespace

uint8_t GetBenefitFlag() { return g_benefitFlag; }

void SetBenefitFlag(uint8_t value) {
    // The value is stored as given, but only 1 sets the game flag; a 2 would be kept here with the
    // game flag cleared.
    g_benefitFlag = value;
    if (value == 1) {
        GameFlagSet(kBenefitGameFlag);
    } else {
        GameFlagClear(kBenefitGameFlag);
    }
}

void SyncBenefitFlagToGameFlag() {
    if (g_benefitFlag == 1) {
        GameFlagSet(kBenefitGameFlag);
    } else {
        GameFlagClear(kBenefitGameFlag);
    }
}

void LoadBenefitFlagFromGameFlag() { g_benefitFlag = GameFlagGet(kBenefitGameFlag) != 0 ? 1 : 0; }

bool IsBenefitGrantAllowed() { return GameFlagGet(kBenefitForbidFlagA) == 0 && GameFlagGet(kBenefitForbidFlagB) == 0; }

int32_t FindPresentBenefitRobot(int pair) {
    if (pair < 0 || pair >= kBenefitPairCount) return -1;
    // Alternatives are tried in table order, so alternative 0 wins if the list holds both robots.
    for (const BenefitUnitIds& ids : kBenefitPairs[pair]) {
        if (SecondListHasRobot(ids.robotId)) return ids.robotId;
    }
    return -1;
}

int32_t FindPresentBenefitPilot(int pair) {
    if (pair < 0 || pair >= kBenefitPairCount) return -1;
    for (const BenefitUnitIds& ids : kBenefitPairs[pair]) {
        if (SecondListHasPilot(ids.pilotId)) return ids.pilotId;
    }
    return -1;
}

bool IsLeaveAfterGrantScenario(const char* id) {
    if (id == nullptr) return false;
    for (const char* leave : kLeaveAfterGrantScenarios) {
        if (std::strcmp(id, leave) == 0) return true;
    }
    return false;
}

void GrantFirstBenefits(const char* id) {
    // Returns before the record is emptied, so a forbidden call leaves the previous grant's record
    // in place.
    if (!IsBenefitGrantAllowed()) return;
    g_grant = BenefitGrantRecord{};
    const char* scenario = id != nullptr ? id : "";
    const int32_t n = GetScenarioNumber(scenario);
    const int32_t a = GetScenarioNumberOrZero("004a");
    const int32_t b = GetScenarioNumberOrZero("230");
    int alternative = 0;
    // From the number of \"230\" on, the second alternative is given, and from \"004a\" up to
    // there the first. \"057\" never gets the second, whatever its number. Below \"004a\" nothing
    // is given, and the emptied record then yields the confirm message.
    if (n >= b && std::strcmp(scenario, "057") != 0) {
        alternative = 1;
    } else if (n < a) {
        return;
    }
    for (int pair = 0; pair < kBenefitPairCount; ++pair) GrantPair(pair, alternative, n, scenario);
    // Placement names robots and pilots by id, so it waits until both pairs have been through
    // their entries.
    PlaceIntoSquads();
    for (const int32_t kind : kBenefitParts) {
        if (kind == 0) break;
        // A part already counted is not added again. With one piece of 70 and none of 71, only 71
        // is added; partsGranted is a single mark for the whole list, set by the first part added.
        if (GetTemporaryPartCount(kind) >= 1) continue;
        AddPartStockBoth(kind, 1);
        g_grant.partsGranted = true;
    }
}

const BenefitGrantRecord& GetBenefitGrantRecord() { return g_grant; }

// Chooses one of three texts from g_grant: the confirm text when nothing was granted, the parts
// text when only parts were, and otherwise the unit text with one line per recorded pair, followed
// by the parts if there were some.
bool BuildBenefitMessage(char* buffer, std::size_t size) {
    // Without a buffer there is nowhere to write, and the answer is still true.
    if (buffer == nullptr || size == 0) return true;
    std::memset(buffer, 0, size);
    if (g_grant.pairCount == 0 && !g_grant.partsGranted) {
        AppendBenefitText(buffer, size, kMessageConfirm);
        return true;
    }
    if (g_grant.pairCount == 0) {
        AppendBenefitText(buffer, size, kMessagePartsOnly);
        Append(buffer, size, "\n");
        for (const int32_t kind : kBenefitParts) {
            if (kind == 0) break;
            Append(buffer, size, "\n");
            Append(buffer, size, kIndent);
            Append(buffer, size, GetPartName(kind));
        }
        return true;
    }
    AppendBenefitText(buffer, size, kMessageUnits);
    Append(buffer, size, "\n");
    for (int i = 0; i < g_grant.pairCount; ++i) {
        char line[256];
        // Each line is the indent, the robot's name and the pilot's name in full-width brackets; a
        // line beyond 255 bytes is cut.
        std::snprintf(line, sizeof line, "%s%s\uFF08 %s \uFF09", kIndent, GetRobotNameById(g_grant.pairs[i].robotId),
                      GetPilotNameById(g_grant.pairs[i].pilotId));
        Append(buffer, size, "\n");
        Append(buffer, size, line);
    }
    if (g_grant.partsGranted) {
        Append(buffer, size, "\n\n");
        AppendBenefitText(buffer, size, kMessagePartsToo);
        Append(buffer, size, "\n\n");
        Append(buffer, size, kIndent);
        bool first = true;
        for (const int32_t kind : kBenefitParts) {
            if (kind == 0) break;
            // The separator goes before every part but the first, so the list neither starts nor
            // ends with one.
            if (!first) Append(buffer, size, kBenefitPartSeparator);
            Append(buffer, size, GetPartName(kind));
            first = false;
        }
    }
    return true;
}

// Robots and pilots are erased by separate entries, so one is removed even when its partner is
// gone. Both alternatives of each robot are tried, whichever was granted.
bool EraseBenefitUnits() {
    for (const int32_t robot : kErasedRobots) {
        if (MainListHasRobot(robot)) RunEntry(kEntrySpotErase, robot, -1);
    }
    for (const int32_t pilot : kErasedPilots) {
        if (MainListHasPilot(pilot)) RunEntry(kEntrySpotErase, -1, pilot);
    }
    return true;
}

bool RemoveBenefitParts() {
    for (const int32_t kind : kBenefitParts) {
        if (kind == 0) break;
        RemoveTemporaryPart(kind);
    }
    // This flag makes IsBenefitGrantAllowed false, so a later GrantFirstBenefits does nothing. The
    // benefit flag itself is not touched.
    GameFlagSet(kBenefitForbidFlagA);
    GameFlagSet(kBenefitPartsRemovedFlag);
    return true;
}
