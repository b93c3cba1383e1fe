// The unit exchange service of the intermission: exchanges unit A with unit B. Depending on the two units it swaps
// their pilots, carries out a fixed exchange rule (which may move further pilots and robots through data-model
// requests), or moves a set of linked robots; the pilot relation table and the shape-change holder follow the
// units.
#pragma once
#include <cstdint>

class CoordinatorListMng;
template <class T>
class HeapSingleton;

namespace vela::mt {

class Coordinator;
struct ExchangeDescriptor;

class ServiceAtIntermission {
public:
    // What a rule exchange works on: set while ExchangeByRule runs, cleared at its end.
    struct State {
        Coordinator* unit = nullptr;
        int32_t pilotId = -1;
        int32_t robotId = -1;
    };

    // Created on first use, with an empty state.
    static ServiceAtIntermission* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~ServiceAtIntermission() = default;

    // Exchanges A with B among `list` (the units the exchange may touch); false when refused: the same unit, no
    // pilot on either side, shared robot or pilot objects, or a sub unit of a crew (unless its main left).
    bool ExchangeUnits(Coordinator* a, Coordinator* b, CoordinatorListMng& list);
    // The rule, linked-robot or special-pilot exchange; false when none applies or it failed.
    bool ExchangeByRule(Coordinator* a, Coordinator* b, CoordinatorListMng& list);
    // After a rule exchange that emptied the state's unit: the unit of the state's robot flown by a pilot of
    // category 0x9bb0 takes the emptied unit's place in its squad. Clears the state.
    bool CompleteRuleExchange();

    const State& GetState() const { return state_; }

private:
    friend class ::HeapSingleton<ServiceAtIntermission>;
    ServiceAtIntermission() = default;

    State state_;
};

// The descriptors' requests for A's pilot and B's robot: the forward case when they are descriptor 1's pilot and
// robot, the backward case for descriptor 2's; false for neither or when a request fails.
bool ExchangeWithRule(const Coordinator* a, const Coordinator* b, const ExchangeDescriptor& first,
                      const ExchangeDescriptor& second);

}  // namespace vela::mt
