// The encyclopedia's three state primitives: stateless state objects of its screen machine, made once at start-up.
// The first carries three fields (1, 1 and -1 after start-up).
#pragma once
#include <cstdint>

namespace mtfsm::c1 {
class FSMPrimitive {
public:
    virtual ~FSMPrimitive() = default;
};
}  // namespace mtfsm::c1

namespace fsm {

class EncyPrimitiveOf1 : public mtfsm::c1::FSMPrimitive {
public:
    int32_t first = 0;
    int32_t second = 0;
    int32_t third = 0;
};
class EncyPrimitiveOf2 : public mtfsm::c1::FSMPrimitive {};
class EncyPrimitiveOf3 : public mtfsm::c1::FSMPrimitive {};

EncyPrimitiveOf1& GetEncyPrimitiveOf1();
EncyPrimitiveOf2& GetEncyPrimitiveOf2();
EncyPrimitiveOf3& GetEncyPrimitiveOf3();

}  // namespace fsm
