// The talking persons of the message layer: one per place (0 to 3, and 4 for the incoming person), of the map-event
// class during map events and of the story-demo class during story demos.
#pragma once
#include <cstdint>

namespace vela::mt {

class Person {
public:
    virtual ~Person() = default;
};

}  // namespace vela::mt

namespace MtA {

class PersonMapEv : public vela::mt::Person {
public:
    // The person of the place, made on first request.
    static vela::mt::Person* GetOrCreate(int32_t place);
    // The person of the place, or none.
    static vela::mt::Person* Get(int32_t place);
};

class PersonSDemo : public vela::mt::Person {
public:
    static vela::mt::Person* GetOrCreate(int32_t place);
    static vela::mt::Person* Get(int32_t place);
};

}  // namespace MtA
