// Building, relinking and resetting the battle animation pools, and handing out their free objects.
#pragma once

struct BtlSystem;

namespace Telmar {
class ObjAnm;
class ObjShadow;
}  // namespace Telmar

// Whether GetBtlSystem was ever called: until then the block is not made, and is made as BuildObjectPools leaves it.
bool IsBtlSystemMade();
// At start-up and after a soft reset: constructs the shadows, the animation layer objects, the sprites, the layer
// records and the act entries (no action, side 0, no scene, participant slots -1, counts 0) afresh, then zeroes the
// battle fade values.
void BuildObjectPools(BtlSystem& system);
// At the start of every battle and demo battle: both free lists hold every entry again in index order; the stage is
// initialised, the presentation-frozen byte cleared, the robot move table reset and the sprite adjusters filled.
void RelinkPools(BtlSystem& system);
// At playback begin: every pooled sprite reset; every animation layer object and shadow free, with its kind byte,
// state 0 and (animation layer objects) an empty layer list on the layer pool, its key player reset and status 0.
void ResetPooledObjects(BtlSystem& system);
// At playback begin, the whole block made ready for a battle: the flags reset, the default nodes rebuilt, the view
// on the attackers, no robot model slot owned, and the pooled objects reset as above.
void ResetSystemForPlayback(BtlSystem& system);
// The first pooled animation layer object that holds no resource, or null when all 32 are busy.
Telmar::ObjAnm* FindFreeObjAnm(BtlSystem& system);
// The first pooled shadow that is not started, or null when all 9 are busy.
Telmar::ObjShadow* FindFreeShadow(BtlSystem& system);
