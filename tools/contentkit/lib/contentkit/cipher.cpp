/*
 * Expands the key into a fresh Blowfish state per call, then enciphers the span.
 */
#include "contentkit/cipher.h"

namespace contentkit {

void EncipherBlowfish(std::span<uint8_t> bytes, std::string_view key, BlowfishHalves halves) {
    BlowfishState state;
    BlowfishSetKey(state, key);
    BlowfishEncipherEcb(state, bytes, halves);
}

}  // namespace contentkit
