// The list sort against the stable insertion the windows were first sorted with: on random lists with many equal
// keys, every unit row and every squad row must give the same order, element by element.
#include "sort_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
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

    // `count` units; every third heads a squad of its own (every one with `squadEach`).
    explicit RandomWorld(uint32_t seed, int count = kListLength, bool squadEach = false) {
        Lcg random(seed);
        names.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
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
            if (squadEach || i % 3 == 0) tags.push_back(world.MakeTag(static_cast<uint8_t>(1 + random.Next() % 5), &u));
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

// ---- each row's sort as the game runs it, against the same sort with the row marked for the insertion ----

constexpr int kPathSizes[] = {0, 1, 2, 17, 300};
constexpr uint32_t kPathSeeds[] = {5, 300, 9001};

template <class Row>
Row MarkedForInsertion(const Row& row) {
    Row copy = row;
    copy.order = SortOrder::kInsertionOnly;
    return copy;
}

std::vector<Coordinator*> SortedUnits(const std::vector<Coordinator*>& input, const UnitSortRow& row, void* argument) {
    CoordinatorListMng list;
    for (Coordinator* unit : input) EXPECT_TRUE(list.Append(unit));
    SortUnitList(list, &row, argument, 0);
    return sorttest::UnitOrder(list);
}
std::vector<rask::mt::TagDun*> SortedTags(const std::vector<rask::mt::TagDun*>& input, const TagSortRow& row,
                                          void* argument) {
    TagListMng list;
    for (rask::mt::TagDun* tag : input) EXPECT_TRUE(list.Append(tag));
    SortTagList(list, &row, argument, 0);
    return sorttest::TagOrder(list);
}

// The arguments the unit rows read, as their callers hand them: a spirit code (52, 71), a skill key (54), the list
// whose units act for crews (72); the others take none.
struct UnitRowArguments {
    int32_t spiritCode = 2;
    int32_t skillKey = 1;
    CoordinatorListMng list;

    void* For(int32_t key) {
        if (key == 52 || key == 71) return &spiritCode;
        if (key == 54) return &skillKey;
        if (key == 72) return &list;
        return nullptr;
    }
};

std::vector<Coordinator*> UnitsOf(const RandomWorld& w) {
    std::vector<Coordinator*> units;
    for (SortUnit* u : w.units) units.push_back(&u->unit);
    return units;
}

TEST(ListSortPathTest, EveryUnitRowPlacesAsItsInsertionAtEverySize) {
    SetCurrentSortIndex(1);  // row 64 puts the pilots of category 2 first
    for (uint32_t seed : kPathSeeds) {
        for (int size : kPathSizes) {
            RandomWorld w(seed, size);
            const std::vector<Coordinator*> input = UnitsOf(w);
            UnitRowArguments arguments;
            sorttest::FillUnits(arguments.list, w.units);
            for (int32_t key = 0; key < kUnitSortRowCount; ++key) {
                SCOPED_TRACE("seed " + std::to_string(seed) + ", size " + std::to_string(size) + ", unit row " +
                             std::to_string(key));
                const UnitSortRow& row = UnitSortRows[static_cast<size_t>(key)];
                void* argument = arguments.For(key);
                EXPECT_EQ(SortedUnits(input, row, argument), SortedUnits(input, MarkedForInsertion(row), argument));
            }
        }
    }
    SetCurrentSortIndex(0);
}

TEST(ListSortPathTest, EverySquadRowPlacesAsItsInsertionAtEverySize) {
    for (uint32_t seed : kPathSeeds) {
        for (int size : kPathSizes) {
            RandomWorld w(seed, size, true);
            // Row 32 orders by the place in a spirit window's elements: every other squad, last first.
            std::vector<rask::mt::TagDun*> shown;
            for (size_t i = w.tags.size(); i > 0 && shown.size() < 20; i -= std::min<size_t>(i, 2)) {
                shown.push_back(w.tags[i - 1]);
            }
            SortWindowElements window{shown.data(), static_cast<int32_t>(shown.size())};
            for (int32_t key = 0; key < kTagSortRowCount; ++key) {
                SCOPED_TRACE("seed " + std::to_string(seed) + ", size " + std::to_string(size) + ", squad row " +
                             std::to_string(key));
                const TagSortRow& row = TagSortRows[static_cast<size_t>(key)];
                void* argument = key == 32 ? &window : nullptr;
                EXPECT_EQ(SortedTags(w.tags, row, argument), SortedTags(w.tags, MarkedForInsertion(row), argument));
            }
        }
    }
}

// Rows 52, 72 and 73 give a null element one value as the first element and another as the second, which is no
// strict weak order: a list holding nulls is still placed as the insertion places it.
TEST(ListSortPathTest, RowsThatTreatANullElementApartPlaceAListHoldingOneAsTheInsertion) {
    for (uint32_t seed : kPathSeeds) {
        RandomWorld w(seed, 40);
        std::vector<Coordinator*> input = UnitsOf(w);
        for (size_t at = 0; at < input.size(); at += 7) {
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), nullptr);
        }
        UnitRowArguments arguments;
        sorttest::FillUnits(arguments.list, w.units);
        for (int32_t key : {52, 72, 73}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", unit row " + std::to_string(key));
            const UnitSortRow& row = UnitSortRows[static_cast<size_t>(key)];
            void* argument = arguments.For(key);
            EXPECT_EQ(SortedUnits(input, row, argument), SortedUnits(input, MarkedForInsertion(row), argument));
        }
    }
}

}  // namespace
