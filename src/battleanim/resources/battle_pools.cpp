/*
 * Owns the single BtlSystem block and brings its pools into a known state in separate stages.
 * Building replaces the objects, relinking refills the free lists, and the playback reset clears
 * objects without touching those lists. The lists point into the block's own arrays, so the block
 * has to stay where it is.
 */
#include "battleanim/resources/battle_pools.h"

#include "battleanim/resources/battle_pool_services.h"
#include "battleanim/resources/battle_system.h"

namespace {

bool g_systemMade = false;

}  // namespace

BtlSystem& GetBtlSystem() {
    // Made at its first use: until a battle plays, its megabyte of pools takes no memory.
    static BtlSystem system;
    g_systemMade = true;
    return system;
}

// Lets a caller ask without calling GetBtlSystem, which would itself make the block.
bool IsBtlSystemMade() { return g_systemMade; }

void BuildObjectPools(BtlSystem& system) {
    for (Telmar::ObjShadow& shadow : system.shadows) shadow = Telmar::ObjShadow{};
    for (Telmar::ObjAnm& anim : system.anims) anim = Telmar::ObjAnm{};
    for (LibGpu::Sprite& sprite : system.sprites) sprite = LibGpu::Sprite{};
    for (Telmar::AnmLayer& layer : system.layers) layer = Telmar::AnmLayer{};
    for (BtlAct& act : system.actList.acts) act = BtlAct{};
    ZeroBattleFadeValues();
}

void RelinkPools(BtlSystem& system) {
    system.spriteList.Relink(system.sprites);
    system.layerList.Relink(system.layers);
    InitStage(system.stage, 0);
    system.presentationFrozen = 0;
    ResetRobotMoveTable();
    FillSpriteAdjusters();
}

void ResetPooledObjects(BtlSystem& system) {
    for (LibGpu::Sprite& sprite : system.sprites) sprite.Reset();
    for (Telmar::ObjAnm& anim : system.anims) {
        anim.kind = Telmar::LibObj::ObjKind::Anm;
        anim.state = 0;
        anim.data = nullptr;
        // The chain is dropped without GiveBack, so layerList's free count does not rise here;
        // RelinkPools is what refills the list.
        anim.firstLayer = nullptr;
        anim.cursor = nullptr;
        anim.layerPool = &system.layerList;
        anim.layerCount = 0;
        anim.player = AnimTrackPlayer{};
        anim.status = 0;
    }
    for (Telmar::ObjShadow& shadow : system.shadows) {
        shadow.kind = Telmar::LibObj::ObjKind::Shadow;
        shadow.state = 0;
        shadow.data = nullptr;
    }
}

// The attacker, defender, current and previous sides, the act entries and the stage keep their
// values.
void ResetSystemForPlayback(BtlSystem& system) {
    system.flags.Reset();
    BuildDefaultNodes(system.defaultNodes);
    system.targetView = 0;
    system.viewedSide = 0;
    for (RobotModelSlotOwner& owner : system.modelSlotOwners) owner = RobotModelSlotOwner{};
    ResetPooledObjects(system);
}

// Nothing is reserved: a second call returns the same object until the first caller has made it
// busy.
Telmar::ObjAnm* FindFreeObjAnm(BtlSystem& system) {
    for (Telmar::ObjAnm& anim : system.anims)
        if (anim.IsFree()) return &anim;
    return nullptr;
}

Telmar::ObjShadow* FindFreeShadow(BtlSystem& system) {
    for (Telmar::ObjShadow& shadow : system.shadows)
        if (!shadow.IsStarted()) return &shadow;
    return nullptr;
}
