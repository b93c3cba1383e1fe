/*
 * Exercises the fixed pools of the battle system: animation and shadow objects are handed out by
 * searching for a free one, layers and sprites as chains cut from linked free lists. The system is
 * one shared object, so the fixture builds the pools and starts the playback before a test runs.
 * Some tests leave objects busy, lists out of order and values changed, then start the playback
 * again and check what returns to its first state and what stays. Building the pools is also
 * checked alone, since it has to free objects that are in use.
 */
#include "battleanim/resources/battle_pools.h"

#include <gtest/gtest.h>

#include <vector>

#include "battleanim/resources/battle_system.h"
#include "battleanim/drawing/sprite_layer.h"
#include "contentkit/anim_package_writer.h"

namespace {

using Telmar::LibObj::ObjKind;

// The pools as a battle finds them: built at start-up, relinked and reset when the playback starts.
class BattlePoolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildObjectPools(system_);
        StartPlayback();
    }
    // Relinks the free lists first and then resets the system. Tests call it a second time to
    // stand for the next battle.
    void StartPlayback() {
        RelinkPools(system_);
        ResetSystemForPlayback(system_);
    }

    BtlSystem& system_ = GetBtlSystem();
    int owner_ = 0;  // start data of the objects a test starts
};

// Walks a free list from its first node and checks that it holds every entry of `pool` in index order, linked
// both ways.
template <class T>
void ExpectWholeListInIndexOrder(const PoolList<T>& list, const std::array<T, kBattlePoolSize>& pool) {
    EXPECT_EQ(list.freeCount, 1280u);
    EXPECT_EQ(list.capacity, 1280u);
    uint32_t i = 0;
    const PoolNode<T>* previous = nullptr;
    for (const PoolNode<T>* n = list.first; n != nullptr; n = n->next, ++i) {
        // Stops before the index leaves the pool, which also ends the walk if the links form a
        // ring.
        ASSERT_LT(i, 1280u);
        ASSERT_EQ(n->payload, &pool[i]) << "node " << i;
        ASSERT_EQ(n->previous, previous) << "node " << i;
        previous = n;
    }
    EXPECT_EQ(i, 1280u);
    EXPECT_EQ(list.last, previous);
}

TEST_F(BattlePoolsTest, TheThirtyThirdAnimationIsRefusedAndAnEndedOneIsHandedOutAgain) {
    // Every start finds the animation set registered under kind 0, index 0.
    const std::vector<uint8_t> set = contentkit::WriteAnimSet(contentkit::MinimalAnimSet());
    AnimResourceTable& table = GetSpriteLayer().resources;
    table.Clear();
    MapAnimResource(table, 0, 0, RegisterAnimResource(table, set, 0));
    std::vector<Telmar::ObjAnm*> started;
    for (int i = 0; i < 32; ++i) {
        Telmar::ObjAnm* anim = FindFreeObjAnm(system_);
        ASSERT_NE(anim, nullptr) << "animation " << i;
        EXPECT_EQ(anim, &system_.anims[i]);  // first free in pool order
        anim->Start(&owner_);
        started.push_back(anim);
    }
    EXPECT_EQ(FindFreeObjAnm(system_), nullptr);

    started[5]->End();
    EXPECT_EQ(FindFreeObjAnm(system_), &system_.anims[5]);
    // Animation 5 is ended a second time here, so ending one that is already free has to be
    // harmless. The table is emptied afterwards because the set's bytes belong to this test.
    for (Telmar::ObjAnm* anim : started) anim->End();
    table.Clear();
}

TEST_F(BattlePoolsTest, TheTenthShadowIsRefusedAndAnEndedOneIsHandedOutAgain) {
    for (int i = 0; i < 9; ++i) {
        Telmar::ObjShadow* shadow = FindFreeShadow(system_);
        ASSERT_NE(shadow, nullptr) << "shadow " << i;
        EXPECT_EQ(shadow, &system_.shadows[i]);
        shadow->Start(&owner_);
    }
    EXPECT_EQ(FindFreeShadow(system_), nullptr);

    system_.shadows[7].End();
    EXPECT_EQ(FindFreeShadow(system_), &system_.shadows[7]);
}

TEST_F(BattlePoolsTest, TakingAndGivingBackKeepsTheCountAndAppendsAtTheEnd) {
    PoolList<Telmar::AnmLayer>& list = system_.layerList;
    uint32_t taken = 0;
    // Take cuts its chain from the front: layers 0 to 2 go, layer 3 becomes the first, and 1280 -
    // 3 = 1277 stay free.
    PoolNode<Telmar::AnmLayer>* clipA = list.Take(3, taken);
    ASSERT_EQ(taken, 3u);
    EXPECT_EQ(clipA->payload, &system_.layers[0]);
    EXPECT_EQ(clipA->previous, nullptr);
    EXPECT_EQ(clipA->next->next->next, nullptr);  // the chain is cut off the list
    EXPECT_EQ(list.first->payload, &system_.layers[3]);
    EXPECT_EQ(list.first->previous, nullptr);
    EXPECT_EQ(list.freeCount, 1277u);

    // Returned chains go to the end, so the order is now 3 to 1279 and then 0, 1, 2. Layers just
    // handed back are thus the last to be used again.
    list.GiveBack(clipA, 3);
    EXPECT_EQ(list.freeCount, 1280u);
    EXPECT_EQ(list.first->payload, &system_.layers[3]);
    EXPECT_EQ(list.last->payload, &system_.layers[2]);
    EXPECT_EQ(list.last->previous->previous->payload, &system_.layers[0]);
    EXPECT_EQ(list.last->previous->previous->previous->payload, &system_.layers[1279]);

    // A clip wanting more layers than are free takes only those; an empty list hands out nothing.
    PoolNode<Telmar::AnmLayer>* all = list.Take(2000, taken);
    EXPECT_EQ(taken, 1280u);
    EXPECT_EQ(list.freeCount, 0u);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    EXPECT_EQ(list.Take(1, taken), nullptr);
    EXPECT_EQ(taken, 0u);

    // Giving back to an empty list has to set both of its ends anew. The chain keeps its order, so
    // layer 3 is first again.
    list.GiveBack(all, 1280);
    EXPECT_EQ(list.freeCount, 1280u);
    EXPECT_EQ(list.first->payload, &system_.layers[3]);
}

TEST_F(BattlePoolsTest, ANewBattleFindsBothFreeListsWholeInIndexOrder) {
    // A battle: clips take layers and sprites, some come back in another order, some are still out when it ends.
    uint32_t taken = 0;
    // Layers 0 to 9 and 10 to 13 go out, 0 to 9 come back at the end, 600 more are taken and kept,
    // and 10 to 13 return. That leaves 1280 - 600 = 680 free layers out of order and no free
    // sprite, so the new battle has to link the lists from the pools and not from what is left in
    // them.
    PoolNode<Telmar::AnmLayer>* first = system_.layerList.Take(10, taken);
    PoolNode<Telmar::AnmLayer>* second = system_.layerList.Take(4, taken);
    system_.layerList.GiveBack(first, 10);
    system_.layerList.Take(600, taken);
    system_.layerList.GiveBack(second, 4);
    system_.spriteList.Take(1280, taken);
    system_.presentationFrozen = 1;

    StartPlayback();
    EXPECT_EQ(system_.presentationFrozen, 0);
    ExpectWholeListInIndexOrder(system_.layerList, system_.layers);
    ExpectWholeListInIndexOrder(system_.spriteList, system_.sprites);
}

TEST_F(BattlePoolsTest, PlaybackBeginResetsThePooledObjects) {
    // Left over from the last battle: a busy shadow, an animation that played with layers, a changed sprite.
    system_.shadows[2].Start(&owner_);
    system_.shadows[2].state = 7;
    Telmar::ObjAnm& anim = system_.anims[4];
    anim.Start(&owner_);
    anim.Update();
    anim.state = 1;
    uint32_t taken = 0;
    // Two layers are taken by hand and the pointer to the list is removed, so the reset has to
    // clear the chain, the cursor and the count but put the list pointer back.
    anim.firstLayer = system_.layerList.Take(2, taken);
    anim.cursor = anim.firstLayer->next;
    anim.layerCount = taken;
    anim.layerPool = nullptr;
    anim.player.keyIndex = 3;
    // The last sprite of the pool, so a reset that stops short shows. The values set here differ
    // from the starting ones, such as 255 for colours and 1 for the draw type.
    LibGpu::Sprite& sprite = system_.sprites[1279];
    sprite.scaleX = 2.5f;
    sprite.rotation = 1.0f;
    sprite.x = 12;
    sprite.z = -40;
    sprite.drawType = 8;
    sprite.colour = {1, 2, 3, 4};
    sprite.flags = 0x30;
    sprite.bytes4 = {0x50, 1, 2, 3};
    sprite.flags2 = 0x4000;
    sprite.colour2 = {0, 0, 0, 0};
    sprite.textureSet = 9;
    sprite.rectA = {1, 2, 3, 4};
    sprite.rectB = {-5, -6, 7, 8};

    StartPlayback();

    EXPECT_EQ(system_.shadows[2].data, nullptr);
    EXPECT_EQ(system_.shadows[2].state, 0);
    EXPECT_EQ(system_.shadows[2].kind, ObjKind::Shadow);
    EXPECT_EQ(FindFreeShadow(system_), &system_.shadows[0]);

    EXPECT_EQ(anim.kind, ObjKind::Anm);
    EXPECT_EQ(anim.state, 0);
    EXPECT_EQ(anim.data, nullptr);
    EXPECT_EQ(anim.firstLayer, nullptr);
    EXPECT_EQ(anim.cursor, nullptr);
    EXPECT_EQ(anim.layerCount, 0u);
    EXPECT_EQ(anim.layerPool, &system_.layerList);
    EXPECT_EQ(anim.player.keyIndex, 0);
    EXPECT_EQ(anim.status, 0);

    EXPECT_EQ(sprite.scaleX, 1.0f);
    EXPECT_EQ(sprite.scaleY, 1.0f);
    EXPECT_EQ(sprite.rotation, 0.0f);
    EXPECT_EQ(sprite.x, 0);
    EXPECT_EQ(sprite.z, 0);
    EXPECT_EQ(sprite.drawType, 1);
    EXPECT_EQ(sprite.colour, (std::array<uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ(sprite.flags, 0u);
    EXPECT_EQ(sprite.bytes4, (std::array<uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(sprite.flags2, 0u);
    EXPECT_EQ(sprite.colour2, (std::array<uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ(sprite.textureSet, 0);
    // The rectangles are the caller's.
    EXPECT_EQ(sprite.rectA, (std::array<uint16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(sprite.rectB, (std::array<int16_t, 4>{-5, -6, 7, 8}));
}

// Where a node places a design-space point once composed (p . W).
std::array<float, 2> PlaceDesignPoint(TransformNode node, float x, float y) {
    // The node comes by value, so composing it leaves the system's copy alone. Points are row
    // vectors with the translation in w[12] and w[13]: under the root, (-320, -180) gives -320 x 3
    // + 960 = 0 and -180 x 3 + 540 = 0.
    ComposeNode(node, nullptr);
    return {x * node.w[0] + y * node.w[4] + node.w[12], x * node.w[1] + y * node.w[5] + node.w[13]};
}

TEST_F(BattlePoolsTest, PlaybackBeginResetsTheFlagsTheViewAndTheDefaultNodes) {
    // Left over from the last battle.
    system_.flags.bytes.fill(1);
    system_.flags.bytes[kFlagDemoStep] = 0;
    system_.flags.bytes[kFlagLoading] = 0;
    system_.targetView = 1;
    system_.modelSlotOwners[1] = RobotModelSlotOwner{4, 1};
    system_.defaultNodes.root.t[0] = 0;
    system_.defaultNodes.identity.s[0] = 2;

    StartPlayback();

    // The reset does more than zero the flags: bytes 3 and 4 come back as 1 and the other fourteen
    // as 0.
    std::array<uint8_t, 16> expectedFlags{};
    expectedFlags[3] = 1;
    expectedFlags[4] = 1;
    EXPECT_EQ(system_.flags.bytes, expectedFlags);
    EXPECT_EQ(system_.targetView, 0);
    for (const RobotModelSlotOwner& owner : system_.modelSlotOwners) {
        EXPECT_EQ(owner.unit, -1);
        EXPECT_EQ(owner.team, -1);
    }

    const DefaultNodes& nodes = system_.defaultNodes;
    // The root maps the 640 x 360 design space, origin at its centre, onto the 1920 x 1080 screen.
    EXPECT_EQ(PlaceDesignPoint(nodes.root, 0, 0), (std::array<float, 2>{960, 540}));
    EXPECT_EQ(PlaceDesignPoint(nodes.root, -320, -180), (std::array<float, 2>{0, 0}));
    EXPECT_EQ(PlaceDesignPoint(nodes.root, 320, 180), (std::array<float, 2>{1920, 1080}));
    EXPECT_EQ(nodes.root.s, (std::array<float, 4>{3, 3, 1, 1}));
    EXPECT_EQ(nodes.root.c, (std::array<float, 4>{1, 1, 1, 1}));
    // These three differ just in their z translation, 0, 380 and 256; scale 1 and an identity
    // rotation leave x and y as they are.
    for (const TransformNode* node : {&nodes.identity, &nodes.depth380, &nodes.depth256}) {
        EXPECT_EQ(node->s, (std::array<float, 4>{1, 1, 1, 1}));
        EXPECT_EQ(node->c, (std::array<float, 4>{1, 1, 1, 1}));
        EXPECT_EQ(node->r, sce::SampleUtil::Graphics::kIdentityMatrix4);
    }
    EXPECT_EQ(nodes.identity.t, (std::array<float, 4>{0, 0, 0, 1}));
    EXPECT_EQ(nodes.depth380.t, (std::array<float, 4>{0, 0, 380, 1}));
    EXPECT_EQ(nodes.depth256.t, (std::array<float, 4>{0, 0, 256, 1}));
}

TEST_F(BattlePoolsTest, BuildingThePoolsFreesEveryObjectAndEmptiesTheActs) {
    for (Telmar::ObjAnm& anim : system_.anims) anim.Start(&owner_);
    for (Telmar::ObjShadow& shadow : system_.shadows) shadow.Start(&owner_);

    // An act inside the list is filled with values unlike the empty ones. Robot slot 0 is a usable
    // slot number, so an unused one is marked with -1, and zeroing the act would not be enough.
    BtlAct& act = system_.actList.acts[6];
    act.side = 1;
    act.kind = 2;
    act.sceneCount = 1;
    act.actorCount = 3;
    act.leaderIndex = 2;
    act.actors[2].robotSlot = 1;
    act.targets[1].robotSlot = 0;
    act.secondaryTargets[0].robotSlot = 2;
    act.targetCount = 2;
    act.secondaryTargetCount = 1;

    // Called alone, without the relink and reset of a playback start, so freeing the objects and
    // emptying the acts is its own doing.
    BuildObjectPools(system_);  // a soft reset

    for (const Telmar::ObjAnm& anim : system_.anims) {
        EXPECT_TRUE(anim.IsFree());
        EXPECT_EQ(anim.kind, ObjKind::Anm);
    }
    for (const Telmar::ObjShadow& shadow : system_.shadows) {
        EXPECT_FALSE(shadow.IsStarted());
        EXPECT_EQ(shadow.kind, ObjKind::Shadow);
    }
    EXPECT_EQ(FindFreeObjAnm(system_), &system_.anims[0]);

    EXPECT_EQ(act.action, nullptr);
    EXPECT_EQ(act.side, 0);
    EXPECT_EQ(act.kind, 0);
    EXPECT_EQ(act.sceneCount, 0);
    EXPECT_EQ(act.leaderIndex, 0);
    EXPECT_EQ(act.actorCount, 0);
    EXPECT_EQ(act.targetCount, 0);
    EXPECT_EQ(act.secondaryTargetCount, 0);
    for (const UnitValueChange& unit : act.actors) EXPECT_EQ(unit.robotSlot, -1);
    for (const UnitValueChange& unit : act.targets) EXPECT_EQ(unit.robotSlot, -1);
    for (const UnitValueChange& unit : act.secondaryTargets) EXPECT_EQ(unit.robotSlot, -1);
}

}  // namespace
