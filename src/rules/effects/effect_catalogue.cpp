/*
 * Maps an effect type to the list, slot and merge rule that its value uses, and a condition kind
 * to its class. The sparse rows and the range tests are expanded at compile time into two tables
 * indexed directly by number, so a lookup costs one range check and one array read. The two
 * functions at the end are the only way in from outside and handle numbers beyond the tables. The
 * slots given here must match those read by the context's getters, or an effect would be gathered
 * and never seen.
 */
#include "rules/effects/effect_records.h"

#include <array>
#include <cstddef>

namespace {

constexpr int8_t W = kEffectListWeapon;
constexpr int8_t kNoList = kEffectListNone;
using M = EffectMerge;

// The meaning of slot depends on list: for lists 0 to 2 it is a slot of that context list, for W
// it is a field of a weapon's row, and for kNoList it is an unused 0. Slots must fit in int8_t;
// the highest here is 97.
struct CatalogueRow {
    int16_t type;
    int8_t list;
    int8_t slot;
    EffectMerge merge;
};

// The effect types, in type order. Weapon slots: 0 power, 1 range, 2 critical, 3 hit, 4 ammo percent, 5 ammo,
// 6 EN percent, 7 EN, 8 flag bits, 9 required Will, 10..13 terrain 0..3.
constexpr CatalogueRow kCatalogueRows[] = {
    {1, 0, 65, M::Add}, {2, 0, 66, M::Add}, {3, 0, 67, M::Add}, {4, 0, 68, M::Add},
    {5, 0, 70, M::PercentFloat}, {6, 0, 71, M::PercentFloat},
    {7, 0, 72, M::Add}, {8, 0, 73, M::Add}, {9, 0, 75, M::Add},
    {10, 0, 0, M::Add}, {11, 0, 1, M::Add}, {12, 0, 4, M::Add}, {13, 0, 5, M::Add}, {14, 0, 2, M::Add},
    {15, 0, 3, M::Add},
    {16, 0, 6, M::ScaledAdd}, {17, 0, 7, M::ScaledAdd}, {18, 0, 10, M::ScaledAdd}, {19, 0, 11, M::ScaledAdd},
    {20, 0, 8, M::ScaledAdd}, {21, 0, 9, M::ScaledAdd},
    {26, 0, 32, M::OverwriteLevel},
    {27, kNoList, 0, M::Act},
    {28, 0, 15, M::Add},
    {29, kNoList, 0, M::Act}, {30, kNoList, 0, M::Act}, {31, kNoList, 0, M::Act}, {32, kNoList, 0, M::Act},
    {33, kNoList, 0, M::Act}, {34, kNoList, 0, M::Act}, {35, kNoList, 0, M::Act}, {36, kNoList, 0, M::Act},
    {37, 0, 12, M::Add}, {38, 0, 13, M::Add}, {39, 0, 14, M::Add},
    {42, 0, 86, M::Add},
    {43, 0, 16, M::Add}, {44, 0, 17, M::Add}, {45, 0, 23, M::Add},
    {46, 0, 18, M::Add}, {47, 0, 19, M::Add}, {48, 0, 20, M::Add}, {49, 0, 21, M::Add},
    {50, 0, 49, M::Add}, {51, 0, 47, M::Add}, {52, 0, 50, M::Add}, {53, 0, 48, M::Add},
    {54, 0, 25, M::Add}, {55, 0, 26, M::Add}, {56, 0, 27, M::Add}, {57, 0, 28, M::Add}, {58, 0, 29, M::Add},
    {60, W, 1, M::Add}, {61, W, 0, M::Add}, {62, W, 2, M::Add}, {63, W, 3, M::Add},
    {64, W, 4, M::PercentInt}, {65, W, 5, M::Add}, {66, W, 6, M::Add}, {67, W, 7, M::Add},
    {68, W, 8, M::Or}, {69, W, 9, M::Add}, {70, W, 0, M::Add},
    {71, W, 10, M::Max}, {72, W, 11, M::Max}, {73, W, 12, M::Max}, {74, W, 13, M::Max},
    {75, 0, 33, M::Add}, {76, 0, 34, M::Add}, {77, 0, 35, M::Add}, {78, 0, 36, M::Add}, {79, 0, 37, M::Add},
    {80, 0, 38, M::Add},
    {81, 0, 43, M::Max}, {82, 0, 44, M::Max}, {83, 0, 45, M::Max}, {84, 0, 46, M::Max},
    {85, 0, 39, M::Add}, {86, 0, 40, M::Add}, {87, 0, 41, M::Add}, {88, 0, 42, M::Add},
    {89, 0, 53, M::Overwrite}, {90, 0, 54, M::Overwrite},
    {91, 0, 58, M::PercentInt}, {92, 0, 59, M::Add}, {93, 0, 60, M::Add},
    {94, 0, 61, M::Overwrite}, {95, 0, 62, M::Add}, {96, 0, 55, M::Overwrite}, {97, 0, 57, M::Overwrite},
    {98, 0, 56, M::OverwriteKey}, {99, 0, 63, M::Or}, {100, 0, 64, M::Add},
    {101, 0, 77, M::Add}, {102, 0, 78, M::Add},
    {103, 0, 79, M::PercentFloat}, {104, 0, 80, M::PercentFloat}, {105, 0, 81, M::PercentFloat},
    {106, 0, 88, M::Add}, {107, 0, 89, M::Add}, {108, 0, 87, M::Add}, {109, 0, 91, M::Add},
    {110, 0, 93, M::Add}, {111, 0, 94, M::Add}, {112, 0, 97, M::Overwrite},
    {114, 0, 95, M::AddKey}, {115, 0, 96, M::AddOrSupport},
    {116, kNoList, 0, M::Act}, {117, kNoList, 0, M::Act},
    {119, 1, 65, M::Add}, {120, 1, 66, M::Add}, {121, 1, 67, M::Add}, {122, 1, 68, M::Add},
    {123, 1, 76, M::MaxByDistance}, {124, 1, 92, M::Max},
    {125, 1, 70, M::PercentFloat}, {126, 1, 71, M::PercentFloat},
    {127, 1, 72, M::Add}, {128, 1, 73, M::Add}, {129, 1, 75, M::Add},
    {130, 1, 6, M::Add}, {131, 1, 7, M::Add}, {132, 1, 10, M::Add}, {133, 1, 11, M::Add}, {134, 1, 8, M::Add},
    {135, 1, 9, M::Add},
    {136, 1, 49, M::Add}, {137, 1, 47, M::Add}, {138, 1, 50, M::Add}, {139, 1, 48, M::Add},
    {140, 1, 16, M::Add}, {141, 1, 17, M::Add}, {142, 1, 23, M::Add}, {143, 1, 18, M::Add},
    {144, 1, 25, M::Add}, {145, 1, 26, M::Add}, {146, 1, 27, M::Add}, {147, 1, 28, M::Add}, {148, 1, 29, M::Add},
    {149, 1, 79, M::PercentFloat}, {150, 1, 80, M::PercentFloat}, {151, 1, 81, M::PercentFloat},
    {152, kNoList, 0, M::Act}, {153, kNoList, 0, M::Act}, {154, kNoList, 0, M::Act},
    {156, 2, 6, M::Add}, {157, 2, 7, M::Add}, {158, 2, 10, M::Add}, {159, 2, 11, M::Add}, {160, 2, 8, M::Add},
    {161, 2, 9, M::Add},
    {162, 2, 50, M::Add}, {163, 2, 48, M::Add},
    {164, 2, 16, M::Add}, {165, 2, 17, M::Add}, {166, 2, 23, M::Add},
    {167, 2, 65, M::Add}, {168, 2, 66, M::Add}, {169, 2, 67, M::Add}, {170, 2, 68, M::Add},
    {171, 2, 77, M::Add}, {172, 2, 69, M::Add},
};

// The array has one place more than the last type, so that a type is its own index. Rows may stand
// in any order, but if two had the same type the later one would silently win.
constexpr std::array<EffectTypeInfo, kEffectTypeLast + 1> BuildTypeTable() {
    std::array<EffectTypeInfo, kEffectTypeLast + 1> table{};
    // A value-initialised entry would name list 0, slot 0, which is a real slot. Gaps in the
    // numbering therefore get no list and no merge explicitly.
    for (auto& info : table) info = {kNoList, 0, M::None};
    for (const CatalogueRow& row : kCatalogueRows) {
        // The row {14, 0, 2, Add} makes entry 14 {0, 2, Add}. Because the table is built as a
        // constant, a type beyond its end stops compilation instead of writing out of bounds.
        table[static_cast<std::size_t>(row.type)] = {row.list, row.slot, row.merge};
    }
    return table;
}

constexpr auto kEffectTypeTable = BuildTypeTable();

// The types that do nothing stay empty.
static_assert(kEffectTypeTable[0].merge == M::None && kEffectTypeTable[22].merge == M::None &&
              kEffectTypeTable[25].merge == M::None && kEffectTypeTable[40].merge == M::None &&
              kEffectTypeTable[41].merge == M::None && kEffectTypeTable[59].merge == M::None &&
              kEffectTypeTable[113].merge == M::None && kEffectTypeTable[118].merge == M::None &&
              kEffectTypeTable[155].merge == M::None);
// Catches a row lost or added by accident, and must change together with the rows. It would not
// notice one row's type being mistyped as another's, since the count stays the same.
static_assert(std::size(kCatalogueRows) == 162);

// Each test relies on the ones before it, so the upper bounds must stay in ascending order: 13 is
// Count, while 14 fails that test and becomes Own. A negative kind would come out as RobotHp, so
// callers must pass 0 or more.
constexpr ConditionClass ClassOfKind(int32_t kind) {
    if (kind == 0) return ConditionClass::Always;
    if (kind <= 6) return ConditionClass::RobotHp;
    if (kind <= 8) return ConditionClass::Will;
    if (kind <= 13) return ConditionClass::Count;
    if (kind <= 27) return ConditionClass::Own;
    if (kind <= 36) return ConditionClass::TwoSubject;
    if (kind <= 39) return ConditionClass::Other;
    if (kind <= 49) return ConditionClass::Battle;
    if (kind <= 58) return ConditionClass::Result;
    // Takes every kind from 59 up, so raising kConditionKindLast puts the new kinds here unless a
    // range is added above.
    return ConditionClass::Flag;
}

constexpr auto BuildKindTable() {
    std::array<ConditionClass, kConditionKindLast + 1> table{};
    // The bound is inclusive, matching the array's extra place, so the last kind is classified
    // too.
    for (int32_t kind = 0; kind <= kConditionKindLast; ++kind) {
        table[static_cast<std::size_t>(kind)] = ClassOfKind(kind);
    }
    return table;
}

constexpr auto kConditionKindTable = BuildKindTable();

}  // namespace

EffectTypeInfo GetEffectTypeInfo(int32_t type) {
    // An out-of-range type gets the same answer as a gap in the table, so callers need only test
    // for the merge None and can't tell the two apart.
    if (type < 0 || type > kEffectTypeLast) return {kNoList, 0, M::None};
    return kEffectTypeTable[static_cast<std::size_t>(type)];
}

ConditionClass GetConditionClass(int32_t kind) {
    // ClassOfKind never returns Invalid, so this result marks an out-of-range kind unambiguously.
    // The check also keeps negative kinds from becoming huge indexes in the cast below.
    if (kind < 0 || kind > kConditionKindLast) return ConditionClass::Invalid;
    return kConditionKindTable[static_cast<std::size_t>(kind)];
}
