// Whether a squad's first unit has one of three robot flags, from its robot ability bits or a part that grants it.
#pragma once

namespace rask::mt {
class TagDun;
}

// Robot ability bit 25 (byte 103 bit 1), bit 24 (byte 103 bit 0) and bit 34 (byte 104 bit 2).
bool HasUnitRobotFlag103Bit1(const rask::mt::TagDun* tag);
bool HasUnitRobotFlag103Bit0(const rask::mt::TagDun* tag);
bool HasUnitRobotFlag4(const rask::mt::TagDun* tag);
