// Test observation of the portrait's stand-in: the draws counted since the picture was last destroyed.
#pragma once
#include <cstdint>

#include "encyclopedia/encyclopedia_pictures.h"

namespace standin {
struct PictureDraws {
    int32_t portraits = 0;
};
const PictureDraws& EncyclopediaPictureDraws();
}  // namespace standin
