// Test observation of the encyclopedia pictures' stand-in: the draws counted since each picture was last destroyed.
#pragma once
#include <cstdint>

#include "encyclopedia/encyclopedia_pictures.h"

namespace standin {
struct PictureDraws {
    int32_t portraits = 0;
    int32_t robots = 0;
};
const PictureDraws& EncyclopediaPictureDraws();
}  // namespace standin
