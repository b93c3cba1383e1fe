// The list sort against the stable insertion the windows were first sorted with: on random lists with many equal
// keys, every unit row and every squad row must give the same order, element by element.
#include "sort_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using sorttest::SortUnit;
using sorttest::SortWorld;
using vela::mt::Coordinator;

// A small generator so that every run sees the same lists.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state_(seed) {}
    uint32_t Next() {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 8) & 0xFFFFu;
    }

private:
    uint32_t state_;
};

// Every byte 0..3, so that most keys tie with several others.
template <class Record>
void FillSmallBytes(Record& record, Lcg& random) {
    static_assert(std::is_trivially_copyable_v<Record>);
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    for (size_t i = 0; i < sizeof(Record); ++i) bytes[i] = static_cast<uint8_t>(random.Next() % 4);
}

// The reference: each element, in list order, goes before the first placed element that comes after it.
template <class Element, class After>
std::vector<Element*> InsertionOrder(const std::vector<Element*>& input, After after) {
    std::vector<Element*> placed;
    for (Element* x : input) {
        auto at = placed.begin();
        while (at != placed.end() && !after(*at, x)) ++at;
        placed.insert(at, x);
    }
    return placed;
}

constexpr int kListLength = 60;
constexpr uint32_t kSeeds[] = {1, 77, 4242};

struct RandomWorld {
    SortWorld world;
    std::vector<SortUnit*> units;
    std::vector<rask::mt::TagDun*> tags;
    std::vector<std::string> names;

    explicit RandomWorld(uint32_t seed) {
        Lcg random(seed);
        names.reserve(kListLength);
        for (int i = 0; i < kListLength; ++i) {
            SortUnit& u = world.Make(random.Next() % 8 != 0);
            PilotNameRecord name = u.name;
            FillSmallBytes(u.robotData, random);
            FillSmallBytes(u.robotDefinition, random);
            FillSmallBytes(u.pilotDefinition, random);
            const PilotNameRecord* nameRecord = u.pilotData.nameRecord;
            FillSmallBytes(u.pilotData, random);
            u.pilotData.nameRecord = nameRecord;
            u.name = name;
            names.push_back(std::string(1, static_cast<char>('A' + random.Next() % 3)) +
                            static_cast<char>('a' + random.Next() % 2));
            u.name.texts[0] = names.back().c_str();
            u.name.sortValue = static_cast<int16_t>(random.Next() % 4);
            for (int slot = 0; slot < 3; ++slot) {
                if (random.Next() % 2 != 0) SortWorld::Arm(u, slot, static_cast<uint16_t>(random.Next() % 4 * 100));
            }
            units.push_back(&u);
            if (i % 3 == 0) tags.push_back(world.MakeTag(static_cast<uint8_t>(1 + random.Next() % 5), &u));
        }
    }
};

TEST(ListSortStabilityTest, EveryUnitRowOrdersAsTheStableInsertion) {
    for (uint32_t seed : kSeeds) {
        for (int32_t key = 0; key < kUnitSortRowCount; ++key) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", unit row " + std::to_string(key));
            RandomWorld w(seed);
            const UnitSortRow& row = UnitSortRows[static_cast<size_t>(key)];
            CoordinatorListMng list;
            sorttest::FillUnits(list, w.units);
            if (row.prepass != nullptr) row.prepass(list, row.prepassArgument);
            std::vector<Coordinator*> input = sorttest::UnitOrder(list);
            const std::vector<Coordinator*> expected = InsertionOrder(
                input, [&row](Coordinator* a, Coordinator* b) { return row.compare(a, b, nullptr, row.key); });
            SortUnitList(list, &row, nullptr, 0);
            EXPECT_EQ(sorttest::UnitOrder(list), expected);
        }
    }
}

TEST(ListSortStabilityTest, EverySquadRowOrdersAsTheStableInsertion) {
    for (uint32_t seed : kSeeds) {
        for (int32_t key = 0; key < kTagSortRowCount; ++key) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", squad row " + std::to_string(key));
            RandomWorld w(seed);
            const TagSortRow& row = TagSortRows[static_cast<size_t>(key)];
            TagListMng list;
            for (rask::mt::TagDun* tag : w.tags) ASSERT_TRUE(list.Append(tag));
            if (row.prepass != nullptr) row.prepass(list, row.prepassArgument);
            std::vector<rask::mt::TagDun*> input = sorttest::TagOrder(list);
            const std::vector<rask::mt::TagDun*> expected =
                InsertionOrder(input, [&row](rask::mt::TagDun* a, rask::mt::TagDun* b) {
                    return row.compare(a, b, row.parameter, nullptr, row.key);
                });
            SortTagList(list, &row, nullptr, 0);
            EXPECT_EQ(sorttest::TagOrder(list), expected);
        }
    }
}

// The fixed head stays, and the window's whole chain of rows (default, tie-breaks, the row, the variant row) gives
// the same order as the chain of insertions.
TEST(ListSortStabilityTest, FixedHeadAndTheWindowChainMatchTheInsertion) {
    RandomWorld w(99);
    for (int32_t key = 0; key < kUnitSortRowCount; ++key) {
        SCOPED_TRACE("unit row " + std::to_string(key));
        CoordinatorListMng list;
        sorttest::FillUnits(list, w.units);
        std::vector<Coordinator*> reference = sorttest::UnitOrder(list);
        const std::vector<Coordinator*> head(reference.begin(), reference.begin() + 5);
        auto step = [&](int32_t rowIndex) {
            const UnitSortRow& row = UnitSortRows[static_cast<size_t>(rowIndex)];
            SortUnitList(list, &row, nullptr, 5);
            // The pre-pass caches keys the comparator reads; the list just sorted has run it over the same units.
            std::vector<Coordinator*> tail(reference.begin() + 5, reference.end());
            tail = InsertionOrder(tail,
                                  [&row](Coordinator* a, Coordinator* b) { return row.compare(a, b, nullptr, row.key); });
            reference.resize(5);
            reference.insert(reference.end(), tail.begin(), tail.end());
        };
        const UnitSortRow& row = UnitSortRows[static_cast<size_t>(key)];
        step(0);
        if (row.secondTieBreakRow > 0) step(row.secondTieBreakRow);
        if (row.tieBreakRow > 0) step(row.tieBreakRow);
        step(key);
        step(78);
        EXPECT_EQ(sorttest::UnitOrder(list), reference);
        EXPECT_EQ(std::vector<Coordinator*>(reference.begin(), reference.begin() + 5), head);
    }
}

}  // namespace
