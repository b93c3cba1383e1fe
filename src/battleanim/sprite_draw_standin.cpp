// Stand-in: the battle sprite layer does not draw yet.
#include "battleanim/sprite.h"

void LibGpu::Sprite::Draw(const TransformNode&) {}
