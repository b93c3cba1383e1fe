// Keys of the SDL keyboard expressed as the virtual-key codes the system's input-code table is indexed by.
//
// SDL scancodes name physical keys (US positions), so left and right modifiers, the numeric pad (whatever the Num
// Lock state) and the numeric-pad Enter already arrive as keys of their own: the translation gives the resolved
// codes (Left Ctrl 0xA2, numeric pad 1 0x61, numeric-pad Enter 0x6C, ...), never the generic Shift, Ctrl or Alt.
#pragma once
#include <cstdint>
#include <span>

namespace plat::input {

// Virtual-key code of an SDL scancode; 0 for keys that have none.
uint16_t VirtualKeyFromScancode(int scancode);

// The SDL scancode that produces a virtual key (the first one when several do); 0 when none does.
int ScancodeFromVirtualKey(uint16_t virtualKey);

// Display name of the key that produces `virtualKey` in the current keyboard layout, UTF-8 and terminated, as SDL
// names it ("Left Shift", "Keypad 1", "A"). False (out empty) when no key produces it or SDL has no name for it.
bool KeyNameOfVirtualKey(uint16_t virtualKey, std::span<char> out);

}  // namespace plat::input
