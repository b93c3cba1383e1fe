/*
 * Builds a constant table of skills, pilot abilities and robot abilities at compile time, and
 * keeps a mutable index over it that finds an entry by category and local number. The index starts
 * with only categories and ids; BuildAbilityIndex must run before lookups succeed, since it fills
 * in both the entry pointers and the category ranges. Lookups turn a category and number into an
 * index position through those ranges, while FindAbilityNumber goes the other way, from id to
 * number. Single entries can be swapped at run time, and a stamp moves with each rebuild, reset or
 * swap so that callers can notice the change.
 */
#include "rules/tables/ability_table.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "rules/tables/ability_clause_data.h"
#include "rules/tables/skill_clause_data.h"
#include "rules/tables/text_keys.h"

namespace {

// Pilot abilities: position 126 + n of the table holds local number n.
constexpr int32_t kPilotAbilityIds[kPilotAbilityCount] = {
    42864, 43104, 33168, 33888, 33184, 33200, 47584, 47600, 47616, 33216,
    33232, 33248, 47680, 33264, 33280, 33296, 33312, 34112, 33328, 33344,
    33360, 33376, 33392, 33408, 33424, 33440, 34736, 34768, 33456, 33472,
    33488, 33504, 33520, 33536, 33552, 33568, 35056, 33584, 33600, 33616,
    35392, 33632, 51696, 33648, 33664, 33680, 33696, 34128, 33712, 33728,
    35616, 33744, 33760, 46000, 33776, 33792, 33808, 33824, 33840, 33856,
    33872, 33904, 33920, 48208, 33936, 33952, 33968, 33984, 51728, 34000,
    34016, 48448, 34032, 48544, 34048, 34064, 34080, 34096, 34144, 34160,
    34176, 34192, 34208, 34224, 50128, 50144, 34240, 50480, 34256, 34272,
    34288, 34304, 34320, 34336, 34352, 34368, 49984, 34384, 44608, 34400,
    34416, 34432, 36896, 36912, 50016, 34448, 37280, 34464, 34480, 37376,
    34496, 50048, 34512, 34528, 34544, 39824, 34560, 39872, 34576, 34592,
    39968, 42016, 44624, 34608, 34624, 34640, 40192, 34656, 34672, 34688,
    34704, 34720, 39392, 34752, 34784, 34800, 34816, 34832, 34848, 34864,
    34880, 34896, 34912, 34928, 34944, 34960, 34976, 34992, 35008, 35024,
    35040, 35072, 35088, 35104, 35120, 35136, 35152, 35168, 35184, 35200,
    35216, 35232, 35248, 35264, 35280, 50784, 35296, 35312, 50864, 35328,
    35344, 35360, 35376, 35408, 35424, 35440, 35456, 35472, 35488, 35504,
    35520, 35536, 35552, 35568, 51504, 35584, 35600, 35632, 35648, 35664,
    52112,
};
// Robot abilities: position 317 + n of the table holds local number n.
constexpr int32_t kRobotAbilityIds[kRobotAbilityCount] = {
    4880, 784, 768, 800, 9184, 9200, 816, 832, 864, 880,
    848, 896, 912, 928, 944, 960, 976, 9456, 992, 1008,
    1248, 1264, 1024, 1040, 9632, 1296, 1056, 1072, 1344, 1376,
    1408, 1088, 1104, 1120, 1136, 1488, 1152, 1168, 1184, 1200,
    1216, 1232, 1280, 1312, 1776, 1328, 1360, 1392, 1424, 1440,
    1456, 9760, 1472, 1504, 1520, 1536, 1552, 10672, 1568, 1584,
    1600, 1616, 2112, 1632, 1648, 1664, 1680, 1696, 1712, 1728,
    6544, 1744, 3248, 1760, 1792, 1808, 1824, 1840, 1856, 1872,
    1888, 3120, 1904, 1920, 1936, 1952, 1968, 1984, 2000, 2016,
    2032, 2048, 2064, 12464, 2080, 2096, 2128, 2144, 2160, 2176,
    2192, 2208, 2224, 2240, 2256, 2272, 13168,
};

// The leading 1 leaves room for the empty entry at position 0, so a skill's table position equals
// its id.
constexpr int32_t kFirstPilotPosition = 1 + kSkillCount;                        // 127
constexpr int32_t kFirstRobotPosition = kFirstPilotPosition + kPilotAbilityCount;  // 318

// The name key of a pilot or robot ability: prefix and a number of our own.
struct NameKey {
    char text[kTextKeySize];
};

// Digits are written one by one so that this can run at compile time. The number is padded to
// three digits and must stay within 0 to 999: prefix "ABTEXT_Pilot" with 7 gives
// "ABTEXT_Pilot007". The terminator comes from the zero-initialised key, so kTextKeySize must
// exceed the prefix length plus three.
constexpr NameKey MakeNameKey(const char* prefix, int32_t number) {
    NameKey key{};
    int n = 0;
    for (; prefix[n] != '\0'; ++n) key.text[n] = prefix[n];
    key.text[n++] = static_cast<char>('0' + number / 100);
    key.text[n++] = static_cast<char>('0' + number / 10 % 10);
    key.text[n++] = static_cast<char>('0' + number % 10);
    return key;
}

template <size_t N>
constexpr std::array<NameKey, N> BuildNameKeys(const char* prefix) {
    std::array<NameKey, N> keys{};
    // Local numbers start at 1 while the array starts at 0, so the key for number n sits at n - 1.
    for (int32_t n = 1; n <= static_cast<int32_t>(keys.size()); ++n) {
        keys[static_cast<size_t>(n - 1)] = MakeNameKey(prefix, n);
    }
    return keys;
}

// Kept as namespace-scope constants because the table takes pointers to their text during constant
// evaluation, which needs storage that lasts for the whole program.
constexpr auto kPilotNameKeys = BuildNameKeys<kPilotAbilityCount>("ABTEXT_Pilot");
constexpr auto kRobotNameKeys = BuildNameKeys<kRobotAbilityCount>("CBTEXT_Robot");

// Only the two chained skill groups link their levels: 49..56 to 48..55 and 73..80 to 72..79.
constexpr int32_t PreviousLevelOf(int32_t skillId) {
    // The lowest level of each chain, 48 or 72, falls through to 0, meaning no previous level: 49
    // gives 48, but 48 gives 0.
    if ((skillId >= 49 && skillId <= 56) || (skillId >= 73 && skillId <= 80)) return skillId - 1;
    return 0;
}

constexpr std::array<AbilityEntry, kAbilityTableSize> BuildAbilityTable() {
    std::array<AbilityEntry, kAbilityTableSize> table{};
    table[0] = {kAbilityNone, 0, 0, 0, nullptr, MakeTextKeys()};
    for (int32_t id = 1; id <= kSkillCount; ++id) {
        const auto clauses = skill_clause_data::SkillClausesOf(id);
        table[static_cast<size_t>(id)] = {kAbilitySkill, id, PreviousLevelOf(id), clauses.count, clauses.clauses,
                                          MakeTextKeys()};
    }
    for (int32_t n = 1; n <= kPilotAbilityCount; ++n) {
        // Ids, clauses and name keys are matched purely by local number, so reordering or
        // inserting an id means making the same change in the clause data.
        const auto clauses = ability_clause_data::kPilotClauses[n - 1];
        table[static_cast<size_t>(kFirstPilotPosition + n - 1)] = {
            kAbilityPilot, kPilotAbilityIds[n - 1], 0, clauses.count, clauses.clauses,
            MakeTextKeys("Com_Bar7", "Com_Q7", nullptr, kPilotNameKeys[static_cast<size_t>(n - 1)].text, nullptr)};
    }
    for (int32_t n = 1; n <= kRobotAbilityCount; ++n) {
        const auto clauses = ability_clause_data::kRobotClauses[n - 1];
        table[static_cast<size_t>(kFirstRobotPosition + n - 1)] = {
            kAbilityRobot, kRobotAbilityIds[n - 1], 0, clauses.count, clauses.clauses,
            MakeTextKeys("Com_Bar7", "Com_Q7", nullptr, kRobotNameKeys[static_cast<size_t>(n - 1)].text, nullptr)};
    }
    return table;
}


}  // namespace

// Index slots hold the addresses of these elements rather than copies.
constexpr std::array<AbilityEntry, kAbilityTableSize> AbilityTable = BuildAbilityTable();

namespace {

// Separators at 0, 127, 319 and 427; position p of a run holds the table entry p - 1 (skills and pilot abilities)
// or p - 2 (robot abilities).
constexpr std::array<AbilityIndexEntry, kAbilityIndexSize> BuildIndexData() {
    // The run bounds below are literals, so a change in the number of skills or abilities has to
    // be carried over to them by hand. Pilot number 1, for example, has index position 128 and
    // table position 127; the first robot ability has 320 and 318, being shifted by two
    // separators.
    std::array<AbilityIndexEntry, kAbilityIndexSize> index{};
    for (int32_t p = 0; p < kAbilityIndexSize; ++p) {
        int32_t position = -1;
        if (p >= 1 && p <= 126) position = p;
        if (p >= 128 && p <= 318) position = p - 1;
        if (p >= 320 && p <= 426) position = p - 2;
        if (position < 0) {
            index[static_cast<size_t>(p)] = {kAbilityNone, 0, nullptr};
            continue;
        }
        const AbilityEntry& entry = AbilityTable[static_cast<size_t>(position)];
        // The pointer stays null here; BuildAbilityIndex resolves it at run time.
        index[static_cast<size_t>(p)] = {entry.category, entry.id, nullptr};
    }
    return index;
}

}  // namespace

namespace {

// Categories and ids are fixed from this point on; later code changes only the entry pointers.
// Constant initialisation makes the array ready before any dynamic initialiser runs.
constinit std::array<AbilityIndexEntry, kAbilityIndexSize> g_abilityIndex = BuildIndexData();
constinit std::array<AbilityCategoryRange, kAbilityCategoryCount> g_abilityCategoryRanges{};
// Starts at 1, so a caller's remembered 0 counts as out of date until the counter wraps.
uint32_t g_abilityIndexStamp = 1;

void NoteAbilityIndexChanged() { ++g_abilityIndexStamp; }

}  // namespace

// Read-only views of the live arrays: other code sees each change but cannot write through these
// names.
const std::array<AbilityIndexEntry, kAbilityIndexSize>& AbilityIndex = g_abilityIndex;
const std::array<AbilityCategoryRange, kAbilityCategoryCount>& AbilityCategoryRanges = g_abilityCategoryRanges;

// Stops the build if a separator or the start of the pilot or robot run moves away from the
// positions written into BuildIndexData.
static_assert(BuildIndexData()[127].category == kAbilityNone && BuildIndexData()[319].category == kAbilityNone);
static_assert(BuildIndexData()[128].id == kPilotAbilityIds[0] && BuildIndexData()[320].id == kRobotAbilityIds[0]);

// Walks the index once, closing a range at each separator and resolving each other slot by a
// linear search of the table. Ranges are stored in the order met, so category values must follow
// the order of the runs. Running it again is allowed and discards whatever SetAbilityIndexEntry
// had put in place.
void BuildAbilityIndex() {
    NoteAbilityIndexChanged();
    int32_t start = 0;
    size_t nextRange = 0;
    for (int32_t p = 0; p < kAbilityIndexSize; ++p) {
        AbilityIndexEntry& slot = g_abilityIndex[static_cast<size_t>(p)];
        if (slot.category == kAbilityNone) {
            // Both ends of a range are separator positions. The one at 0 yields {0, 0} for element
            // 0, which pushes the skills to element 1 as {0, 127}, followed by {127, 319} and
            // {319, 427}.
            if (nextRange < g_abilityCategoryRanges.size()) g_abilityCategoryRanges[nextRange++] = {start, p};
            start = p;
            continue;
        }
        slot.entry = nullptr;
        for (const AbilityEntry& entry : AbilityTable) {
            // The category is compared too, so ids need to be unique only within their own
            // category.
            if (entry.category == slot.category && entry.id == slot.id) {
                slot.entry = &entry;
                break;
            }
        }
    }
}

// With the ranges emptied, every number falls outside its span, so lookups and swaps fail until
// BuildAbilityIndex runs again. Categories and ids are kept because the rebuild searches by them.
void ResetAbilityIndex() {
    NoteAbilityIndexChanged();
    g_abilityCategoryRanges = {};
    for (AbilityIndexEntry& slot : g_abilityIndex) slot.entry = nullptr;
}

namespace {

// The index position of ability number n of category c; -1 when the number is outside the category's span.
int32_t IndexPositionOf(int32_t category, int32_t number) {
    if (number <= 0 || category <= 0 || category >= kAbilityCategoryCount) return -1;
    const AbilityCategoryRange& range = g_abilityCategoryRanges[static_cast<size_t>(category)];
    const int32_t span = range.last > range.first ? range.last - range.first : range.first - range.last;
    // The comparison is strict because first + span is the closing separator. Pilot abilities have
    // a span of 192, so 191 maps to 127 + 191 = 318, while 192 is refused. An empty range has span
    // 0 and refuses everything.
    return number < span ? range.first + number : -1;
}

}  // namespace

// Replaces the entry behind a number until the next build or reset. Only the pointer is stored, so
// the entry must outlive its use in the index; null makes the number look absent. A number out of
// range is ignored and leaves the stamp alone.
void SetAbilityIndexEntry(int32_t category, int32_t number, const AbilityEntry* entry) {
    const int32_t position = IndexPositionOf(category, number);
    if (position < 0) return;
    NoteAbilityIndexChanged();
    g_abilityIndex[static_cast<size_t>(position)].entry = entry;
}

uint32_t GetAbilityIndexStamp() { return g_abilityIndexStamp; }

const AbilityEntry* LookUpAbility(int32_t category, int32_t number) {
    const int32_t position = IndexPositionOf(category, number);
    if (position < 0) return nullptr;
    const AbilityEntry* entry = g_abilityIndex[static_cast<size_t>(position)].entry;
    // An entry without clauses is reported just like a missing one, so a non-null result has a
    // non-zero clause count.
    if (entry == nullptr || entry->clauseCount == 0) return nullptr;
    return entry;
}

// Matches against the ids fixed in the index, not the current entry, so a swapped entry does not
// alter the answer, and a number found here may still give null in LookUpAbility. Pilot id 43104
// sits at position 129, giving 129 - 127 = 2. Since numbers start at 1, 0 means not found, which
// is also the result before the ranges are built.
int32_t FindAbilityNumber(int32_t category, int32_t id) {
    if (category <= 0 || category >= kAbilityCategoryCount) return 0;
    const AbilityCategoryRange& range = AbilityCategoryRanges[static_cast<size_t>(category)];
    for (int32_t p = range.first + 1; p < range.last; ++p) {
        const AbilityIndexEntry& slot = AbilityIndex[static_cast<size_t>(p)];
        if (slot.category == category && slot.id == id) return p - range.first;
    }
    return 0;
}
