// Stand-in: the three primitives exist; no encyclopedia screen machine runs them.
#include "encyclopedia/ency_primitives.h"

namespace fsm {

namespace {
EncyPrimitiveOf1 g_primitive1;
EncyPrimitiveOf2 g_primitive2;
EncyPrimitiveOf3 g_primitive3;
}  // namespace

EncyPrimitiveOf1& GetEncyPrimitiveOf1() { return g_primitive1; }
EncyPrimitiveOf2& GetEncyPrimitiveOf2() { return g_primitive2; }
EncyPrimitiveOf3& GetEncyPrimitiveOf3() { return g_primitive3; }

}  // namespace fsm
