/*
 * Checks the step queue, which pairs steps with argument blocks from its own pool, and the
 * fixed-length list of acts. Push appends a step and returns its block, or null when the step
 * takes no bytes or does not fit. Current reads the step at the cursor and Advance moves on, with
 * kNoStep marking the end. Reset starts entries and pool over, so blocks handed out earlier are
 * reused by later steps.
 */
#include "battleanim/playback/step_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "battleanim/playback/battle_act.h"

namespace {

// The steps a program runs, walking it to its end the way the owner does (one step per frame, each advancing).
std::vector<uint16_t> RunSteps(StepQueue& queue) {
    // Starts at the queue's present cursor, so steps already passed are not listed, and leaves the
    // queue at its end.
    std::vector<uint16_t> steps;
    for (StepEntry e = queue.Current(); e.step != kNoStep; e = queue.Current()) {
        steps.push_back(e.step);
        queue.Advance();
    }
    return steps;
}

TEST(StepQueueTest, StepsRunInPushOrderWithTheirOwnArguments) {
    StepQueue queue;
    queue.Reset();
    uint8_t* first = queue.Push(13, 1);
    uint8_t* second = queue.Push(13, 1);
    // Null is the normal answer for a step without arguments; the step is still queued, as the
    // count of 5 below shows.
    EXPECT_EQ(queue.Push(5, 0), nullptr);
    uint8_t* third = queue.Push(22, 4);
    uint8_t* fourth = queue.Push(30, 4);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    ASSERT_NE(fourth, nullptr);
    first[0] = 0;
    second[0] = 1;
    third[0] = 0x80;
    fourth[0] = 0x11;

    // Every argument block is a unit of its own, even the ones shorter than a unit.
    EXPECT_EQ(second - first, 8);
    EXPECT_EQ(third - second, 8);
    EXPECT_EQ(fourth - third, 8);
    // Sizes 1, 1, 4 and 4 each take one 8-byte unit, which makes four units for five entries.
    EXPECT_EQ(queue.unitsUsed, 4);
    EXPECT_EQ(queue.count, 5);

    EXPECT_EQ(queue.Current().argument, first);
    queue.Advance();
    EXPECT_EQ(queue.Current().argument[0], 1);
    queue.Advance();
    EXPECT_EQ(queue.Current().argument, nullptr);
    queue.Advance();
    EXPECT_EQ(queue.Current().argument[0], 0x80);

    queue.Reset();
    EXPECT_EQ(queue.Current().step, kNoStep);
    queue.Push(8, 0);
    EXPECT_EQ(RunSteps(queue), (std::vector<uint16_t>{8}));
    // Past the last step the program answers no step and stays there.
    queue.Advance();
    EXPECT_EQ(queue.Current().step, kNoStep);
}

TEST(StepQueueTest, AStepThatDoesNotFitIsNotAppended) {
    StepQueue queue;
    // The argument pool holds 320 bytes between resets.
    ASSERT_NE(queue.Push(1, 312), nullptr);
    // 312 bytes are 39 of the 40 units. Nine bytes need two units and one is left, so the step is
    // refused, and that last unit stays free for the 8-byte step below.
    EXPECT_EQ(queue.Push(2, 9), nullptr);
    EXPECT_EQ(queue.count, 1);
    uint8_t* last = queue.Push(3, 8);
    EXPECT_EQ(last, queue.pool.data() + 312);
    EXPECT_EQ(queue.Push(4, 1), nullptr);
    EXPECT_EQ(RunSteps(queue), (std::vector<uint16_t>{1, 3}));

    // 60 entries between resets.
    queue.Reset();
    for (uint16_t i = 0; i < 60; ++i) queue.Push(i, 0);
    // Null alone proves nothing for a step without arguments, so the count and the last step run
    // show that it was refused.
    EXPECT_EQ(queue.Push(60, 0), nullptr);
    EXPECT_EQ(queue.count, 60);
    std::vector<uint16_t> steps = RunSteps(queue);
    ASSERT_EQ(steps.size(), 60u);
    EXPECT_EQ(steps.back(), 59);
    queue.Advance();
    EXPECT_EQ(queue.Current().step, kNoStep);
}

TEST(StepQueueTest, AnArgumentBlockStartsZeroedAfterAReset) {
    StepQueue queue;
    uint8_t* block = queue.Push(1, 8);
    block[0] = 7;
    block[7] = 9;
    queue.Reset();
    uint8_t* again = queue.Push(2, 8);
    // The same address shows that this is the memory dirtied above; otherwise the zeros would
    // prove nothing.
    ASSERT_EQ(again, block);
    EXPECT_EQ(again[0], 0);
    EXPECT_EQ(again[7], 0);
}

TEST(BtlActListTest, SevenActsAtMostAndAFullListHandsOutTheLastAgain) {
    BtlActList list;
    for (uint32_t i = 0; i < 7; ++i) {
        BtlAct& act = list.Push();
        EXPECT_EQ(&act, &list.acts[i]);
        act.kind = i == 0 ? 0 : 1;
    }
    // The caller gets an act to write to even when the list is full, but it is the seventh one
    // again, so writing to it replaces what that act held.
    BtlAct& closing = list.Push();
    EXPECT_EQ(&closing, &list.acts[6]);
    EXPECT_EQ(list.count, 7u);

    list.currentIndex = 3;
    list.current = &list.acts[3];
    list.Clear();
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.currentIndex, 0u);
    EXPECT_EQ(list.current, nullptr);
    EXPECT_EQ(&list.Push(), &list.acts[0]);
}

}  // namespace
