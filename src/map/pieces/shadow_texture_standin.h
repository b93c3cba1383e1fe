// Test control of the shadow-texture stand-in.
#pragma once

struct TextureGroup;

namespace standin {

// The group the shadows are drawn with (null: none drawn).
void SetPieceShadowTextureGroup(TextureGroup* group);

}  // namespace standin
