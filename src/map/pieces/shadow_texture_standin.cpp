// Stand-in: the 2D layer has no common texture group yet, so there is no shadow picture and no shadow is drawn
// unless a test hands a group in.
#include "map/pieces/shadow_texture_standin.h"
#include "map/pieces/unit_sprites.h"

namespace {

TextureGroup* g_shadowGroup = nullptr;

}  // namespace

TextureGroup* GetPieceShadowTextureGroup() { return g_shadowGroup; }

void standin::SetPieceShadowTextureGroup(TextureGroup* group) { g_shadowGroup = group; }
