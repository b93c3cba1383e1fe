// The encyclopedia's three state primitives of the screen machine, one static instance each made at start-up: the
// first opens the encyclopedia in its mode (kind, type, argument: 1, 1 and -1 after start-up), the second steps
// it, the third closes it.
#pragma once
#include <cstdint>

namespace mtfsm::c1 {
class FSMPrimitive {
public:
    virtual ~FSMPrimitive() = default;
    // One step of the state -> its code (1 done).
    virtual int Execute() { return 1; }
    virtual int Query() { return 0; }
};
}  // namespace mtfsm::c1

namespace fsm {

// Opens the encyclopedia: 3 when it opened; otherwise it closes it again (nothing stays open) and gives 5.
class EncyPrimitiveOf1 : public mtfsm::c1::FSMPrimitive {
public:
    int Execute() override;
    int32_t first = 0;   // kind
    int32_t second = 0;  // type
    int32_t third = 0;   // argument
};
// Steps the encyclopedia: 3 once the screen has ended, else 2.
class EncyPrimitiveOf2 : public mtfsm::c1::FSMPrimitive {
public:
    int Execute() override;
};
// Closes the encyclopedia: 1.
class EncyPrimitiveOf3 : public mtfsm::c1::FSMPrimitive {
public:
    int Execute() override;
};

EncyPrimitiveOf1& GetEncyPrimitiveOf1();
EncyPrimitiveOf2& GetEncyPrimitiveOf2();
EncyPrimitiveOf3& GetEncyPrimitiveOf3();

}  // namespace fsm
