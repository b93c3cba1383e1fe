// The stage's payment: the bonuses that depend on the player's units on the map (chips of the payout skill, a part,
// bonus money), the crystal payout and the beginner bonus, and the skill programs won on the stage. Chips and the
// part are added when the rewards are built; the rewards are shown in general dialogs one group at a time, and the
// money is added and the won programs delivered when the last dialog has closed.
#include "script/payment_gifts.h"

#include <array>
#include <cstdint>

#include "app/progress/game_progress.h"
#include "base/text_utils.h"
#include "data/coordinator.h"
#include "data/lists/list_iterators.h"
#include "data/lists/unit_list_mng.h"
#include "rules/parts/parts_stock.h"
#include "rules/pilots/special_pilots.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "rules/script_rules/game_mode.h"
#include "rules/script_rules/name_lookups.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/general_dialog.h"
#include "data/providers/message_text.h"
#include "unitdev/rules/tac_customise.h"
#include "app/progress/skill_programs.h"

namespace {

// Stands for no pilot. BuildPaymentRewards grants the skill chips and the part only when their
// pilot id differs from it.
constexpr int32_t kNoPilot = -1;

// The rewards of one payment.
struct PaymentRewards {
    int32_t skillPilotId = kNoPilot;
    int32_t skillChips = 0;
    int32_t partsPilotId = kNoPilot;
    int32_t partsId = 0;
    int32_t moneyPilotId = kNoPilot;
    int32_t bonusMoney = 0;
    // Pending count per kind, copied when the rewards are built. The dialogs zero these copies as
    // they show each kind, while the counts that are delivered stay in GameProgress.
    std::array<int32_t, kSkillProgramKinds> newSkillPrograms{};
    int32_t crystalMoney = 0;
    int32_t crystalChips = 0;
    int32_t beginnerMoney = 0;
    int32_t beginnerChips = 0;
    // The has flags mean "still to be announced": CollectGiftGroups clears each one when it writes
    // the text. The amounts above stay untouched, because FinishPayment pays by them after the
    // flags are gone.
    uint8_t hasSkillChips = 0;
    uint8_t hasParts = 0;
    uint8_t hasBonusMoney = 0;
    uint8_t hasCrystalMoney = 0;
    uint8_t hasCrystalChips = 0;
    uint8_t hasBeginnerBonus = 0;
    uint8_t hasSkillPrograms = 0;
};

// Progress flags of the dialogs.
constexpr uint16_t kBuildGiftDialog = 2;
// A running bit stays set for the whole phase, while the matching build bit is set only when the
// next dialog of that phase must be opened.
constexpr uint16_t kGiftDialogsRunning = 4;
constexpr uint16_t kBuildSkillProgramDialog = 8;
constexpr uint16_t kSkillProgramDialogsRunning = 16;
// Steps during which a newly opened dialog is drawn but its answer is not yet polled.
constexpr int32_t kDialogOpenFrames = 4;
constexpr int32_t kCrystalAmountWidth = 6;
constexpr uint16_t kPlayerSideMask = 1;       // map side 0
constexpr uint64_t kNotExcludedMask = 1;      // mask bit 0: the robot's and pilot's exclusion bits clear

constexpr int32_t kGroupCount = 3;
constexpr int32_t kGroupLines = 3;
constexpr int32_t kSkillProgramLines = 4;
constexpr std::size_t kLineBytes = 256;

// The single payment in progress. The line buffers sit here because a dialog stays up over many
// steps, while the GroupWriter that filled them is gone after the step that opened it.
struct PaymentState {
    bool active = false;
    uint16_t progress = 0;
    int32_t countdown = 0;
    PaymentRewards rewards;
    // The texts of the open dialog: three groups of three lines, or the lines of one skill-program kind.
    char lines[kGroupCount * kGroupLines][kLineBytes] = {};
    // groups[g][l] points at lines[g * 3 + l], so each row can be passed to the dialog as one
    // group.
    const char* groups[kGroupCount][kGroupLines] = {};
    char programLines[kSkillProgramLines][kLineBytes] = {};
};
PaymentState g_payment;

// The player's units on the map that their data rows do not exclude, in the main list's order.
template <typename Visit>
void ForEachPayingUnit(Visit visit) {
    CoordinatorListMng units;
    CollectUnitsOnMapBySide(units, kPlayerSideMask);
    vela::mt::ListCoordIterator it(units);
    for (vela::mt::Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (UnitMatchesMask(unit, kNotExcludedMask)) visit(unit);
    }
}

// Grants chips and the part at once but only records money, so it must run once per payment: a
// second run would add the chips and the part again.
void BuildPaymentRewards(PaymentRewards& rewards) {
    rewards = PaymentRewards{};
    // A later unit overwrites what an earlier one gave.
    ForEachPayingUnit([&rewards](vela::mt::Coordinator* unit) {
        // Values are replaced, not summed: units giving 3 and then 5 chips leave 5. A unit that
        // gives 0 leaves the earlier result alone.
        if (const int32_t chips = GetSkillChipBonus(unit); chips != 0) {
            rewards.skillPilotId = vela::mt::Coordinator::GetPilotId(unit);
            rewards.skillChips = chips;
        }
        int32_t partsId = 0;
        int32_t pilotId = kNoPilot;
        // Part id 0 counts as no part, even when the call reports a bonus.
        if (GetPartsBonus(unit, partsId, pilotId) != 0 && partsId != 0) {
            rewards.partsPilotId = pilotId;
            rewards.partsId = partsId;
        }
        int32_t amount = 0;
        // Cleared again because the parts query above may have filled it, and the money must not
        // be credited to that pilot.
        pilotId = kNoPilot;
        if (GetBonusMoney(unit, amount, pilotId) != 0 && amount > 0) {
            rewards.moneyPilotId = pilotId;
            rewards.bonusMoney = amount;
        }
    });
    for (int32_t kind = 0; kind < kSkillProgramKinds; ++kind) {
        // Read before FinishPayment delivers the programs, since delivery sets the pending counts
        // back to 0.
        rewards.newSkillPrograms[static_cast<std::size_t>(kind)] = GetSkillProgramPending(kind);
        if (rewards.newSkillPrograms[static_cast<std::size_t>(kind)] > 0) rewards.hasSkillPrograms = 1;
    }
    if (rewards.skillPilotId != kNoPilot && rewards.skillChips != 0) {
        rewards.hasSkillChips = 1;
        AddChips(rewards.skillChips, 0);
    }
    // The pilot id alone decides here: it is stored only together with a non-zero part id, and a
    // bonus that came without a pilot grants nothing.
    if (rewards.partsPilotId != kNoPilot) {
        rewards.hasParts = 1;
        AddPartStock(rewards.partsId, 1);
    }
    if (rewards.bonusMoney > 0) rewards.hasBonusMoney = 1;
    rewards.crystalMoney = GetTacMoneyBonus();
    if (rewards.crystalMoney > 0) rewards.hasCrystalMoney = 1;
    rewards.crystalChips = GetTacChipBonus();
    if (rewards.crystalChips > 0) {
        rewards.hasCrystalChips = 1;
        AddChips(rewards.crystalChips, 0);
    }
    if (GetScenarioClearBonus(rewards.beginnerMoney, rewards.beginnerChips)) {
        rewards.hasBeginnerBonus = 1;
        AddChips(rewards.beginnerChips, 0);
    }
}

// The money comes last, with the won programs going into the stock; the payment ends.
void FinishPayment() {
    const PaymentRewards& rewards = g_payment.rewards;
    // The amounts are tested rather than the has flags, which are already cleared when dialogs
    // were shown. This also lets the same code pay when no dialog was opened at all.
    if (rewards.crystalMoney > 0) AddMoney(rewards.crystalMoney, 0);
    if (rewards.beginnerMoney > 0) AddMoney(rewards.beginnerMoney, 0);
    if (rewards.bonusMoney > 0) AddMoney(rewards.bonusMoney, 0);
    DeliverPendingSkillPrograms();
    // From here on PaymentGiftStep returns false at once, so the money cannot be added a second
    // time by further steps.
    g_payment.active = false;
}

// Fills the next three lines of the dialog; the group's first line.
class GroupWriter {
public:
    int32_t Lines() const { return used_; }
    // Counts full groups only, so each group must be completed to three lines, with Empty if need
    // be.
    int32_t Groups() const { return used_ / kGroupLines; }

    // Hands out the next buffer and links it into its group: with used_ at 5 the line goes to
    // groups[1][2]. There is no bounds check, so a dialog must stay within nine lines;
    // CollectGiftGroups writes at most three groups per call.
    char* Next() {
        char* line = g_payment.lines[used_];
        g_payment.groups[used_ / kGroupLines][used_ % kGroupLines] = line;
        ++used_;
        line[0] = '\0';
        return line;
    }
    void Message(const char* key) { GetMessageText(key, Next(), kLineBytes); }
    void Message(const char* key, const MessageReplacement* replacements) {
        FormatMessageText(key, replacements, Next(), kLineBytes);
    }
    void Empty() { Next(); }

private:
    int32_t used_ = 0;
};

void WriteNamedGroup(GroupWriter& writer, const char* const (&keys)[3], const MessageReplacement* replacements) {
    for (const char* key : keys) writer.Message(key, replacements);
}

// Collects the next gift dialog's groups; false when no gift is left to show.
bool CollectGiftGroups(GroupWriter& writer) {
    // Each call writes one dialog and clears the flags of what it wrote, so repeated calls walk
    // through all gifts. With every flag set, the first call gives the beginner bonus (3 lines),
    // the second the three unit bonuses (9 lines), the third the crystal payout (6 lines), and the
    // fourth returns false.
    PaymentRewards& rewards = g_payment.rewards;
    if (rewards.hasBeginnerBonus != 0) {
        // The chips line carries the chips and the money line the money (each text has its own tag).
        const MessageReplacement money[] = {{"[MONEY]", nullptr, rewards.beginnerMoney}, {nullptr, nullptr, 0}};
        const MessageReplacement chips[] = {{"[TACP]", nullptr, rewards.beginnerChips}, {nullptr, nullptr, 0}};
        writer.Message("TBT_APPUI_EV_GIFT_BEGINERS_MODE");
        writer.Message("TBT_APPUI_EV_GIFT_ZCRYSTAL_ZCHIP_3", chips);
        writer.Message("TBT_APPUI_EV_GIFT_ZCRYSTAL_MONEY_3", money);
        rewards.hasBeginnerBonus = 0;
        return true;
    }
    bool unitBonus = false;
    if (rewards.hasSkillChips != 0) {
        const MessageReplacement chips[] = {{"[TACP]", nullptr, rewards.skillChips}, {nullptr, nullptr, 0}};
        writer.Message("TBT_APPUI_EV_GIFT_SKILL_PRESIDENT_1", chips);
        writer.Message("TBT_APPUI_EV_GIFT_SKILL_PRESIDENT_2", chips);
        // This gift has only two texts; the blank third line keeps the next gift starting on a
        // group boundary.
        writer.Empty();
        rewards.hasSkillChips = 0;
        unitBonus = true;
    }
    if (rewards.hasParts != 0) {
        const MessageReplacement names[] = {{"[PILOT]", GetPilotNameById(rewards.partsPilotId), 0},
                                            {"[PARTS]", GetPartName(rewards.partsId), 0},
                                            {nullptr, nullptr, 0}};
        WriteNamedGroup(writer,
                        {"TBT_APPUI_EV_GIFT_BONUS_GET_PARTS_1", "TBT_APPUI_EV_GIFT_BONUS_GET_PARTS_2",
                         "TBT_APPUI_EV_GIFT_BONUS_GET_PARTS_3"},
                        names);
        rewards.hasParts = 0;
        unitBonus = true;
    }
    if (rewards.hasBonusMoney != 0 && writer.Lines() < kGroupCount * kGroupLines) {
        const MessageReplacement names[] = {{"[PILOT]", GetPilotNameById(rewards.moneyPilotId), 0},
                                            {"[MONEY]", nullptr, rewards.bonusMoney},
                                            {nullptr, nullptr, 0}};
        WriteNamedGroup(writer,
                        {"TBT_APPUI_EV_GIFT_BONUS_GET_MONEY_1", "TBT_APPUI_EV_GIFT_BONUS_GET_MONEY_2",
                         "TBT_APPUI_EV_GIFT_BONUS_GET_MONEY_3"},
                        names);
        rewards.hasBonusMoney = 0;
        unitBonus = true;
    }
    // The crystal payout waits for a dialog of its own, after every unit bonus.
    if (!unitBonus) {
        // Shared by both crystal texts, so the money line has to be written before the chip amount
        // overwrites the buffer.
        char amount[64];
        if (rewards.hasCrystalMoney != 0) {
            FormatRightAligned(amount, sizeof amount, rewards.crystalMoney, kCrystalAmountWidth);
            const MessageReplacement money[] = {{"[MONEY]", amount, 0}, {nullptr, nullptr, 0}};
            writer.Message("TBT_APPUI_EV_GIFT_ZCRYSTAL_MONEY_1");
            writer.Message("TBT_APPUI_EV_GIFT_ZCRYSTAL_MONEY_2");
            writer.Message("TBT_APPUI_EV_GIFT_ZCRYSTAL_MONEY_3", money);
            rewards.hasCrystalMoney = 0;
        }
        if (rewards.hasCrystalChips != 0) {
            FormatRightAligned(amount, sizeof amount, rewards.crystalChips, kCrystalAmountWidth);
            const MessageReplacement chips[] = {{"[TACP]", amount, 0}, {nullptr, nullptr, 0}};
            writer.Message("TBT_APPUI_EV_GIFT_ZCRYSTAL_ZCHIP_1");
            writer.Message("TBT_APPUI_EV_GIFT_ZCRYSTAL_ZCHIP_2");
            writer.Message("TBT_APPUI_EV_GIFT_ZCRYSTAL_ZCHIP_3", chips);
            rewards.hasCrystalChips = 0;
        }
    }
    return writer.Lines() != 0;
}

// Unused groups are passed as null, and the line count covers all groups: two gifts give two
// pointers, one null and a count of 6.
void OpenGiftDialog(const GroupWriter& writer) {
    const void* groups[kGroupCount] = {};
    for (int32_t g = 0; g < writer.Groups(); ++g) groups[g] = g_payment.groups[g];
    OpenGeneralDialog(kDialogClearReport, groups[0], groups[1], groups[2], nullptr, 0, 0, writer.Lines(),
                      dialoginput::kCueDecide, dialoginput::kCueCancel, 0, 0, 0);
}

// The name and description lines of the first kind with programs left to show; false when none is left.
bool OpenNextSkillProgramDialog() {
    auto& counts = g_payment.rewards.newSkillPrograms;
    for (int32_t kind = 0; kind < kSkillProgramKinds; ++kind) {
        if (counts[static_cast<std::size_t>(kind)] <= 0) continue;
        // Zeroing the copy makes the next call move on to a later kind, so each kind gets one
        // dialog whatever its count.
        counts[static_cast<std::size_t>(kind)] = 0;
        SkillProgramInfo info;
        LoadSkillProgramInfo(info, kind, nullptr);
        const char* texts[kSkillProgramLines] = {info.name, info.lines[0], info.lines[1], info.lines[2]};
        const void* lines[kSkillProgramLines] = {};
        int32_t count = 0;
        for (const char* text : texts) {
            // Missing or empty texts are skipped and the rest close up: a name with only its
            // second description line gives a count of 2, with no gap between them.
            if (text == nullptr || text[0] == '\0') continue;
            CopyTextLine(text, g_payment.programLines[count], kLineBytes);
            lines[count] = g_payment.programLines[count];
            ++count;
        }
        OpenGeneralDialog(kDialogSkillProgram, lines[0], lines[1], lines[2], lines[3], 0, 0, count,
                          dialoginput::kCueDecide, dialoginput::kCueCancel, 0, 0, 0);
        return true;
    }
    return false;
}

}  // namespace

// True means dialogs are pending and PaymentGiftStep must be called until it returns false. False
// means everything has been paid already, either because there was nothing to show or because the
// caller did not want to wait.
bool StartPaymentGifts(bool wait) {
    g_payment.active = true;
    g_payment.progress = 0;
    // Taken before BuildPaymentRewards, which adds the part; comparing the counts afterwards shows
    // whether the stock really grew.
    std::array<int32_t, kPartStockKinds> stockBefore{};
    for (int32_t kind = 0; kind < kPartStockKinds; ++kind) {
        stockBefore[static_cast<std::size_t>(kind)] = GetPartStockCount(kind);
    }
    PaymentRewards& rewards = g_payment.rewards;
    BuildPaymentRewards(rewards);
    // A part the stock could not take (already full) is not announced.
    if (rewards.hasParts != 0 && rewards.partsId >= 0 && rewards.partsId < kPartStockKinds &&
        stockBefore[static_cast<std::size_t>(rewards.partsId)] == GetPartStockCount(rewards.partsId)) {
        rewards.hasParts = 0;
    }
    if (rewards.hasCrystalChips != 0 && rewards.crystalChips < 1) rewards.hasCrystalChips = 0;
    if (rewards.hasSkillChips != 0 || rewards.hasParts != 0 || rewards.hasBonusMoney != 0 ||
        rewards.hasCrystalMoney != 0 || rewards.hasCrystalChips != 0 || rewards.hasBeginnerBonus != 0) {
        g_payment.progress |= kBuildGiftDialog | kGiftDialogsRunning;
    }
    if (rewards.hasSkillPrograms != 0) g_payment.progress |= kBuildSkillProgramDialog | kSkillProgramDialogsRunning;
    if (g_payment.progress != 0) {
        g_payment.countdown = kDialogOpenFrames;
        // Without waiting, control falls through to FinishPayment, so the rewards are still paid
        // in full and only the dialogs are left out.
        if (wait) return true;
    }
    FinishPayment();
    return false;
}

// Runs one frame of the payment: opens a dialog if one is due, then draws it and polls for its
// end. Gift dialogs all come before skill-program dialogs.
bool PaymentGiftStep() {
    PaymentState& state = g_payment;
    if (!state.active) return false;
    if ((state.progress & kBuildGiftDialog) != 0) {
        GroupWriter writer;
        if (CollectGiftGroups(writer)) {
            OpenGiftDialog(writer);
            state.progress &= ~kBuildGiftDialog;
            state.countdown = kDialogOpenFrames;
        } else {
            // No gift is left. Clearing the running bit too lets the skill-program part below
            // start in this same step, or the payment finish.
            state.progress &= ~(kBuildGiftDialog | kGiftDialogsRunning);
        }
    }
    // The build bit to set again when the current dialog closes; it decides which kind of dialog
    // the next step tries to open.
    uint16_t phase = kBuildGiftDialog;
    if ((state.progress & kGiftDialogsRunning) == 0) {
        if ((state.progress & kBuildSkillProgramDialog) != 0) {
            if (OpenNextSkillProgramDialog()) {
                state.progress &= ~kBuildSkillProgramDialog;
                state.countdown = kDialogOpenFrames;
            } else {
                state.progress &= ~(kBuildSkillProgramDialog | kSkillProgramDialogsRunning);
            }
        }
        if ((state.progress & kSkillProgramDialogsRunning) == 0) {
            FinishPayment();
            return false;
        }
        phase = kBuildSkillProgramDialog;
    }
    DrawGeneralDialog();
    // The opening step already counts down from 4 to 3, so the first poll comes in the fifth step
    // of a dialog.
    if (state.countdown > 0) {
        --state.countdown;
    } else if (PollGeneralDialog() != -1) {
        // Any answer closes the dialog the same way. The next step then looks for another one, and
        // finding none is what ends the phase.
        state.progress |= phase;
    }
    return true;
}
