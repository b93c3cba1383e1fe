// The event broadcaster: slot order, refusals, and changes made by callbacks during a broadcast.
#include "data/providers/broadcaster.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rask::mt::BroadCaster;

// Checks which callbacks a broadcast runs, and in what order, by having each callback append one
// letter to a shared log and comparing the resulting string. The fixture releases the broadcaster
// singleton around each test, so no subscription carries over. A test subscribes through Hub(),
// and Broadcast() empties the log, fires one event and returns the letters in call order.
// Callbacks take no arguments, so this global log is how they report back.
std::string g_calls;

// Ten distinct callbacks that write their letter into the call log.
template <char Letter>
void Note() {
    g_calls += Letter;
}
// Ten entries fill one event's list exactly, and their order gives the expected string: index 0
// logs 'a', index 9 logs 'j'.
constexpr util::EventCallback kCallbacks[] = {Note<'a'>, Note<'b'>, Note<'c'>, Note<'d'>, Note<'e'>,
                                              Note<'f'>, Note<'g'>, Note<'h'>, Note<'i'>, Note<'j'>};

class BroadCasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        BroadCaster::Release();
        g_calls.clear();
    }
    void TearDown() override { BroadCaster::Release(); }
    // Asks for the instance at each call, so no reference is kept across a Release() in the middle
    // of a test.
    static BroadCaster& Hub() { return *BroadCaster::Instance(); }
    static std::string Broadcast(int event) {
        g_calls.clear();
        Hub().Broadcast(event);
        return g_calls;
    }
};

TEST_F(BroadCasterTest, SubscriptionsAreRefusedForNullDuplicatesAndAFullList) {
    EXPECT_FALSE(Hub().Subscribe(3, nullptr));
    EXPECT_TRUE(Hub().Subscribe(3, Note<'a'>));
    EXPECT_FALSE(Hub().Subscribe(3, Note<'a'>)) << "a function is listed once";
    EXPECT_EQ(Broadcast(3), "a");
    // Starts at 1 because index 0, Note<'a'>, is already subscribed and would be refused as a
    // duplicate.
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(Hub().Subscribe(3, kCallbacks[i])) << i;
    // The unary plus turns the captureless lambda into a plain function pointer.
    EXPECT_FALSE(Hub().Subscribe(3, +[] { g_calls += 'k'; })) << "the eleventh";
    EXPECT_EQ(Broadcast(3), "abcdefghij");
    EXPECT_EQ(Broadcast(4), "") << "an event without subscribers";
}

TEST_F(BroadCasterTest, AFreedSlotIsFilledAgainAndKeepsItsPlaceInTheOrder) {
    for (util::EventCallback callback : kCallbacks) ASSERT_TRUE(Hub().Subscribe(7, callback));
    Hub().Unsubscribe(7, Note<'d'>);
    Hub().Unsubscribe(7, Note<'z'>);  // not listed: nothing changes
    Hub().Unsubscribe(7, nullptr);
    EXPECT_EQ(Broadcast(7), "abcefghij");
    EXPECT_TRUE(Hub().Subscribe(7, +[] { g_calls += 'k'; }));
    EXPECT_EQ(Broadcast(7), "abckefghij") << "the newcomer takes the fourth slot";
}

TEST_F(BroadCasterTest, CallbacksChangingTheListActOnTheSameBroadcastOnlyAfterThemselves) {
    // Slots: 0 a, 1 remover, 2 c, 3 empty (after d leaves), 4 e.
    ASSERT_TRUE(Hub().Subscribe(1, Note<'a'>));
    ASSERT_TRUE(Hub().Subscribe(1, +[] {
        g_calls += 'r';
        BroadCaster::Instance()->Unsubscribe(1, Note<'e'>);
        BroadCaster::Instance()->Unsubscribe(1, Note<'a'>);
        BroadCaster::Instance()->Subscribe(1, Note<'x'>);  // the first empty slot: 0, already passed
        BroadCaster::Instance()->Subscribe(1, Note<'y'>);  // slot 3, still ahead
    }));
    ASSERT_TRUE(Hub().Subscribe(1, Note<'c'>));
    ASSERT_TRUE(Hub().Subscribe(1, Note<'d'>));
    ASSERT_TRUE(Hub().Subscribe(1, Note<'e'>));
    Hub().Unsubscribe(1, Note<'d'>);
    EXPECT_EQ(Broadcast(1), "arcy") << "e removed before its turn, x landed behind the walk, y ahead of it";
    // The first broadcast left x, remover, c, y and an empty slot. This time e and a are no longer
    // listed, and x and y are refused as duplicates.
    EXPECT_EQ(Broadcast(1), "xrcy") << "x now runs first; the remover's own calls change nothing the second time";
}

TEST_F(BroadCasterTest, EventsAreSeparateAndEveryNumberWorks) {
    for (int event = 0; event < BroadCaster::kEventCount; ++event) {
        EXPECT_TRUE(Hub().Subscribe(event, Note<'a'>)) << event;
    }
    // Event 16 already holds 'a' from the loop, so it now logs "ab" while its neighbours still log
    // "a".
    EXPECT_TRUE(Hub().Subscribe(16, Note<'b'>));
    EXPECT_EQ(Broadcast(0), "a");
    EXPECT_EQ(Broadcast(16), "ab");
    EXPECT_EQ(Broadcast(18), "a");
    Hub().Unsubscribe(16, Note<'a'>);
    EXPECT_EQ(Broadcast(16), "b");
    EXPECT_EQ(Broadcast(14), "a") << "unsubscribing from one event leaves the others";
    // Numbers outside the table are refused rather than read past it.
    EXPECT_FALSE(Hub().Subscribe(19, Note<'a'>));
    EXPECT_FALSE(Hub().Subscribe(-1, Note<'a'>));
    EXPECT_EQ(Broadcast(19), "");
}

TEST_F(BroadCasterTest, ReleaseDropsEverySubscription) {
    for (int event = 0; event < BroadCaster::kEventCount; ++event) {
        for (util::EventCallback callback : kCallbacks) ASSERT_TRUE(Hub().Subscribe(event, callback));
    }
    BroadCaster::Release();
    BroadCaster::Release();  // twice is harmless
    for (int event = 0; event < BroadCaster::kEventCount; ++event) {
        EXPECT_EQ(Broadcast(event), "") << event;
        // Subscribing all ten again proves the slots were emptied: a leftover entry would cause a
        // refusal as a duplicate or for lack of room.
        for (util::EventCallback callback : kCallbacks) EXPECT_TRUE(Hub().Subscribe(event, callback)) << event;
    }
}

}  // namespace
