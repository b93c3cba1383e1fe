// Fuzzes the tag state block of the system image: the input, cut or padded with zeros to the block's size, is loaded
// over the roster squads (records may name the two units of the world, make enemy and stage squads, and fill the
// three squad lists), the party lists are rebuilt, and the state is saved again.
#include "support/fuzz_squads.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rask::mt::TagStateBlock;
    fuzzsquads::FreshSquads();
    const auto block = fuzzsquads::BlockOf<sizeof(TagStateBlock)>(data, size);
    rask::mt::LoadTagState(*block);
    rask::mt::SaveTagState(*block);
    return 0;
}
