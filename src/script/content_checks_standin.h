// Test control of the content-checks stand-in.
#pragma once
#include <cstdint>

namespace standin {

void SetBenefitFlag(uint8_t value);

}  // namespace standin
