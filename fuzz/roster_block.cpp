// Fuzzes the roster block of the stage image: the input, cut or padded with zeros to the block's size, is loaded
// over the roster squads (records may name the two units of the world), the party lists are rebuilt, and the roster
// is saved again.
#include "support/fuzz_squads.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rask::mt::RosterBlock;
    fuzzsquads::FreshSquads();
    const auto block = fuzzsquads::BlockOf<sizeof(RosterBlock)>(data, size);
    rask::mt::LoadPlayerTagsBlock(*block);
    rask::mt::SavePlayerTagsBlock(*block);
    return 0;
}
