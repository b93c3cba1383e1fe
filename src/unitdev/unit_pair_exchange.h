// The intermission's exchange of two units (pilots and robots trade places), and its repetition for the pair the
// last exchange left behind.
#pragma once

namespace vela::mt {
class Coordinator;
}

void ExchangeUnitPair(vela::mt::Coordinator* a, vela::mt::Coordinator* b);
void RepeatUnitPairExchange();
