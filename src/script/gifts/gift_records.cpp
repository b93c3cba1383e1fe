/*
 * Turns the flat gift table of a script into GiftRecord entries. ReadGiftTable walks the table
 * strictly in order, translates the keywords, and lets ReadGiftValues take as many entries as the
 * gift's kind calls for. The message tables below decide which text a kind prepares, and
 * IsMessageGift consults the same tables. Callers run ReadGiftTable twice, first without records
 * to learn the count, then with a buffer of that size. Since position in the sequence is the only
 * thing that gives an entry its meaning, each read must happen in the table's order.
 */
#include "script/gifts/gift_records.h"

#include <algorithm>
#include <cstring>

#include <lua.hpp>

#include "rules/protagonist_names.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/unit_container.h"
#include "script/gifts/skill_program_stock.h"
#include "script/lua/lua_table_reader.h"
#include "data/providers/message_text.h"

namespace {

constexpr int kGiftTableIndex = 1;
constexpr int kNamedItemCount = 3;

// The closing nullptr row carries the value for text that matches no keyword, here 0, the same as
// "NONE".
constexpr TableKeyword kDifficultyKeywords[] = {
    {"NONE", 0},     {"HARD", 1},       {"NORMAL", 2},      {"BEGINER", 3},
    {"NOT_HARD", 4}, {"NOT_NORMAL", 5}, {"NOT_BEGINER", 6}, {nullptr, 0},
};

// The closing row makes other text kGiftUnknown. ReadGiftValues takes no values for that kind and
// BuildGiftResult hands nothing out for it, though the gift's flag is still written when its
// conditions hold.
constexpr TableKeyword kGiftKindKeywords[] = {
    {"MONEY", kGiftMoney},
    {"PARTS", kGiftParts},
    {"MESSAGE", kGiftMessage},
    {"SKILLPRG", kGiftSkillProgram},
    {"TACPOINT", kGiftChips},
    {"MESS_FACTORY", kGiftMessFactory},
    {"MESS_LECTURE", kGiftMessLecture},
    {"MESS_SUBORDER", kGiftMessSuborder},
    {"MESS_TACP", kGiftMessChips},
    {"MESS_TACP_SIMPLE", kGiftMessChipsSimple},
    {"MESS_MONEY", kGiftMessMoney},
    {"MESS_PARTS", kGiftMessParts},
    {"MESS_SKILLPRG", kGiftMessSkillPrograms},
    {"MESS_ROBOT", kGiftMessRobots},
    {"MESS_REFUND_R_S", kGiftMessRefundRobotS},
    {"MESS_REFUND_R_L", kGiftMessRefundRobotL},
    {"MESS_REFUND_P", kGiftMessRefundPilot},
    {"MESS_REFUND_P_TACP", kGiftMessRefundPilotChips},
    {"PARTS_DLC", kGiftPartsWithCount},
    {"MESS_CHAIRMAN_MONEY", kGiftMessChairmanMoney},
    {"ZCHIP", kGiftRecordChips},
    {"GFLAG", kGiftGameFlag},
    {nullptr, kGiftUnknown},
};

// The message keys of the gift kinds whose text comes from the dictionary, with the tag an amount replaces (none:
// the text as it is).
struct GiftMessageKey {
    int32_t kind;
    const char* key;
    const char* amountTag;
};
constexpr GiftMessageKey kGiftMessageKeys[] = {
    {kGiftMessFactory, "TBT_APP_GIFT_MESS_FACTORY", nullptr},
    {kGiftMessLecture, "TBT_APP_GIFT_MESS_LECTURE", nullptr},
    {kGiftMessSuborder, "TBT_APP_GIFT_MESS_SUBORDER", nullptr},
    {kGiftMessChips, "TBT_APP_GIFT_MESS_MIRET_CHANGE", "[TACP]"},
    {kGiftMessChipsSimple, "TBT_APP_GIFT_MESS_GET_TACP", "[TACP]"},
    {kGiftMessMoney, "TBT_APP_GIFT_MESS_MONEY_CHANGE", "[MONEY]"},
    {kGiftMessChairmanMoney, "TBT_APP_GIFT_MESS_CHAIRMAN_MONEY_CHANGE", "[MONEY]"},
};

// The kinds that name up to three items: the keys by how many are given and the tags of the names.
struct GiftNamesKey {
    int32_t kind;
    // Indexed by the number of names given less one, so two names use keys[1].
    const char* keys[kNamedItemCount];
    const char* tags[kNamedItemCount];
};
constexpr GiftNamesKey kGiftNamesKeys[] = {
    {kGiftMessParts,
     {"TBT_APP_GIFT_MESS_PARTS_CHANGE_1", "TBT_APP_GIFT_MESS_PARTS_CHANGE_2", "TBT_APP_GIFT_MESS_PARTS_CHANGE_3"},
     {"[PARTS1]", "[PARTS2]", "[PARTS3]"}},
    {kGiftMessSkillPrograms,
     {"TBT_APP_GIFT_MESS_PROGRAM_CHANGE_1", "TBT_APP_GIFT_MESS_PROGRAM_CHANGE_2", "TBT_APP_GIFT_MESS_PROGRAM_CHANGE_3"},
     {"[SKILL1]", "[SKILL2]", "[SKILL3]"}},
    {kGiftMessRobots,
     {"TBT_APP_GIFT_MESS_ROBOT_CHANGE_1", "TBT_APP_GIFT_MESS_ROBOT_CHANGE_2", "TBT_APP_GIFT_MESS_ROBOT_CHANGE_3"},
     {"[ROBOT1]", "[ROBOT2]", "[ROBOT3]"}},
};

// The kinds that name one robot or pilot.
struct GiftNameKey {
    int32_t kind;
    const char* key;
    const char* tag;
    // Chooses the pilot lookups instead of the robot ones, both for key to id and for id to name.
    bool pilot;
};
constexpr GiftNameKey kGiftNameKeys[] = {
    {kGiftMessRefundRobotS, "TBT_APP_GIFT_MESS_REFUND_R_CHANGE_1", "[ROBOT]", false},
    {kGiftMessRefundRobotL, "TBT_APP_GIFT_MESS_REFUND_R_CHANGE_2", "[ROBOT]", false},
    {kGiftMessRefundPilot, "TBT_APP_GIFT_MESS_REFUND_P_CHANGE_1", "[PILOT]", true},
    {kGiftMessRefundPilotChips, "TBT_APP_GIFT_MESS_REFUND_P_CHANGE_2", "[PILOT]", true},
};

// Works for any row type with a kind member. A kind without a row gives nullptr, which
// ReadGiftValues uses to move on to the next table and IsMessageGift to rule a table out.
template <class Row, std::size_t N>
const Row* FindKindRow(const Row (&rows)[N], int32_t kind) {
    for (const Row& row : rows) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

// Each call moves the traversal on by one entry, so calls must not be reordered, skipped or placed
// where evaluation order is open.
int32_t Next(lua_State* state) { return NextTableInt(state, kGiftTableIndex); }

// An entry that does not read as a string gives nullptr, and callers have to allow for that.
const char* NextText(lua_State* state) {
    const char* text = nullptr;
    return NextTableString(state, &text, kGiftTableIndex) == kTableStringRead ? text : nullptr;
}

// The names of up to three items; how many were given (an index or id below 0 gives none).
int ReadItemNames(lua_State* state, int32_t kind, const char* (&names)[kNamedItemCount]) {
    int given = 0;
    // Takes three entries whatever they hold, because stopping early would leave the rest to be
    // read as the shown value and the next gift. The names found are packed to the front: part
    // indices 5, -1, 9 with both names known fill names[0] and names[1] and return 2.
    for (int i = 0; i < kNamedItemCount; ++i) {
        const char* name = nullptr;
        if (kind == kGiftMessRobots) {
            const char* key = NextText(state);
            const int32_t id = key != nullptr ? RobotIdFromName(key) : -1;
            if (id >= 0) name = GetRobotNameById(id);
        } else {
            const int32_t index = Next(state);
            if (index >= 0) name = kind == kGiftMessParts ? GetPartName(index) : GetSkillProgramName(index);
        }
        if (name != nullptr) names[given++] = name;
    }
    return given;
}

// The kind's values, and the prepared text of a message gift.
void ReadGiftValues(lua_State* state, GiftRecord& r) {
    char* out = r.prepared;
    const std::size_t size = sizeof r.prepared;
    switch (r.kind) {
    case kGiftMoney:
    case kGiftChips: r.amount = Next(state); return;
    case kGiftParts:
    case kGiftSkillProgram:
    case kGiftPartsWithCount:
        r.itemId = Next(state);
        r.amount = Next(state);
        return;
    case kGiftMessage:
        if (const char* text = NextText(state)) ReplaceNamePlaceholders(text, r.message, sizeof r.message);
        // The whole 512-byte message fits the 1024-byte prepared buffer. If no text was read, both
        // stay empty from the record's zeroing.
        std::memcpy(out, r.message, sizeof r.message);
        return;
    // The kinds of "ZCHIP" and "GFLAG" and an unknown kind have no row in the tables below either,
    // so they take no entries and the next one is read as shown.
    default: break;
    }
    if (const GiftMessageKey* row = FindKindRow(kGiftMessageKeys, r.kind)) {
        if (row->amountTag == nullptr) {
            GetMessageText(row->key, out, size);
            return;
        }
        r.amount = Next(state);
        FormatMessageTextInt(row->key, row->amountTag, r.amount, out, size);
        return;
    }
    if (const GiftNamesKey* row = FindKindRow(kGiftNamesKeys, r.kind)) {
        const char* names[kNamedItemCount] = {};
        const int given = ReadItemNames(state, r.kind, names);
        // Without a name there is no key to choose, since given - 1 would be -1; the prepared text
        // stays empty.
        if (given == 0) return;
        // One element more than the names, so that a zeroed entry ends the list even when all
        // three are given.
        MessageReplacement replacements[kNamedItemCount + 1] = {};
        for (int i = 0; i < given; ++i) replacements[i] = {row->tags[i], names[i], 0};
        FormatMessageText(row->keys[given - 1], replacements, out, size);
        return;
    }
    if (const GiftNameKey* row = FindKindRow(kGiftNameKeys, r.kind)) {
        const char* key = NextText(state);
        // A missing key becomes id -1, and the name lookup and formatting still run with it.
        const int32_t id = key == nullptr ? -1 : row->pilot ? PilotIdFromName(key) : RobotIdFromName(key);
        const char* name = row->pilot ? GetPilotNameById(id) : GetRobotNameById(id);
        FormatMessageTextStr(row->key, row->tag, name, out, size);
    }
}

}  // namespace

int32_t GiftDifficultyOfKeyword(const char* text) { return LookUpTableKeyword(kDifficultyKeywords, text); }
int32_t GiftKindOfKeyword(const char* text) { return LookUpTableKeyword(kGiftKindKeywords, text); }

// Asks the same tables that ReadGiftValues uses, so a kind added to one of them is at once treated
// as a message. Plain kGiftMessage has no row, as its text comes from the script, and is tested by
// itself.
bool IsMessageGift(int32_t kind) {
    return kind == kGiftMessage || FindKindRow(kGiftMessageKeys, kind) != nullptr ||
           FindKindRow(kGiftNamesKeys, kind) != nullptr || FindKindRow(kGiftNameKeys, kind) != nullptr;
}

int32_t ReadGiftTable(lua_State* state, std::span<GiftRecord> records) {
    if (state == nullptr || lua_type(state, kGiftTableIndex) != LUA_TTABLE) return -1;
    const int saved = lua_gettop(state);
    const int32_t version = ReadTableVersion(state, true, kGiftTableIndex);
    if (version == -1) return 0;  // an empty table: the traversal has ended
    const int32_t count = Next(state);
    int32_t read = 0;
    // The counting call returns the count as the script states it, before any gift is read and
    // whatever the version. BuildResultOfTable sizes its buffer from this.
    if (records.empty()) {
        read = count;
    } else if (version >= kMinStageTableVersion) {
        // Bounds the writes by the buffer: a count of 5 with room for 3 reads 3 gifts. A negative
        // count reads none.
        const int32_t wanted = std::min(count, static_cast<int32_t>(records.size()));
        for (; read < wanted; ++read) {
            GiftRecord& r = records[static_cast<std::size_t>(read)];
            // Each kind fills only some fields, so the others must start at zero: a money gift
            // keeps itemId 0 and an empty prepared text.
            std::memset(&r, 0, sizeof r);
            // The table alternates flag and expected value, while the record keeps them in two
            // parallel arrays.
            for (int i = 0; i < kGiftConditionCount; ++i) {
                r.conditionFlags[i] = Next(state);
                r.conditionValues[i] = Next(state);
            }
            r.flagToWrite = Next(state);
            r.flagValue = Next(state);
            r.difficulty = GiftDifficultyOfKeyword(NextText(state));
            // The kind must be known before the values, because it decides how many entries
            // ReadGiftValues takes.
            r.kind = GiftKindOfKeyword(NextText(state));
            ReadGiftValues(state, r);
            // Follows a run of values whose length varies by kind; a wrong number of reads there
            // would shift this entry and all later gifts.
            r.shown = Next(state);
        }
    }
    // Both the counting and the filling call end their traversal here. Only the early returns
    // above skip it, where none was begun or it has already ended.
    EndTableRead(state, saved, kGiftTableIndex);
    return read;
}
