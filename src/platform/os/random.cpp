/*
 * One static generator serves all callers, so each draw advances the sequence for the others.
 */
#include "platform/os/random.h"

namespace plat::os {

CrtRandom& GameRandom() {
    static CrtRandom generator;
    return generator;
}

}  // namespace plat::os
