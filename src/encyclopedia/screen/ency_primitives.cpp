// The screen machine's primitives over the encyclopedia's entry points.
#include "data/providers/ency_primitives.h"

#include "encyclopedia/screen/encyclopedia_screen.h"

namespace fsm {

namespace {
EncyPrimitiveOf1 g_primitive1;
EncyPrimitiveOf2 g_primitive2;
EncyPrimitiveOf3 g_primitive3;
}  // namespace

// A failed start is closed at once, because StartEncyclopedia can fail after it has subscribed its
// event handler.
int EncyPrimitiveOf1::Execute() {
    if (StartEncyclopedia(first, second, third)) return 3;
    CloseEncyclopedia();
    return 5;
}

// StepEncyclopedia is true at the end, so 2 is returned while the screen runs and 3 once it has
// ended.
int EncyPrimitiveOf2::Execute() { return StepEncyclopedia() ? 3 : 2; }

int EncyPrimitiveOf3::Execute() {
    CloseEncyclopedia();
    return 1;
}

EncyPrimitiveOf1& GetEncyPrimitiveOf1() { return g_primitive1; }
EncyPrimitiveOf2& GetEncyPrimitiveOf2() { return g_primitive2; }
EncyPrimitiveOf3& GetEncyPrimitiveOf3() { return g_primitive3; }

}  // namespace fsm
