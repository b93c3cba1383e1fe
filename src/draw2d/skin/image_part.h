// The part an image sub-part refers to: what a window's callback for a part-group sub-part draws into.
#pragma once
#include "draw2d/skin/skin.h"

// The target of a part-group sub-part (kind 20); null without a skin, for a null sub-part or one of another kind.
SkinRecord ImagePartOf(const KZT_Skin* skin, SkinRecord subPart);
