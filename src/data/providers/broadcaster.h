// The dialogue layer's event broadcaster: 19 numbered events, each a fixed list of ten callback slots. Senders name
// only the event number; every subscribed function runs at once, in slot order, on the sender's thread. The message
// layer, its speaker managers and the encyclopedia tell each other about small state changes through it.
#pragma once
#include <cstdint>
#include <memory>

namespace vela::mt::misc {
// An empty type that carries an integer: one list class per event number.
template <int N>
struct Int2Type {
    static constexpr int kValue = N;
};
}  // namespace vela::mt::misc

namespace util {

using EventCallback = void (*)();

// A list of callbacks; the base holds none and refuses everything.
class TypeSubscribing {
public:
    virtual ~TypeSubscribing() = default;
    virtual EventCallback* Begin() { return nullptr; }
    virtual EventCallback* End() { return nullptr; }
    // False for null, a function already listed, or a full list; else stored in the first empty slot.
    virtual bool Subscribe(EventCallback) { return false; }
    // Empties every slot that holds the function; the others keep their positions.
    virtual void Unsubscribe(EventCallback) {}
    // Calls the slots in order, each read when the walk reaches it, so a callback that changes a later slot changes
    // this broadcast.
    virtual void Broadcast() {}
};

// The ten-slot list of one event number.
template <class Tag>
class DerivedTypeSubscribing final : public TypeSubscribing {
public:
    static constexpr int kSlotCount = 10;

    EventCallback* Begin() override { return slots_; }
    EventCallback* End() override { return slots_ + kSlotCount; }
    bool Subscribe(EventCallback function) override;
    void Unsubscribe(EventCallback function) override;
    void Broadcast() override;

    int32_t EventNumber() const { return eventNumber_; }

private:
    int32_t eventNumber_ = Tag::kValue;
    EventCallback slots_[kSlotCount] = {};
};

}  // namespace util

namespace rask::mt {

class BroadCaster {
public:
    static constexpr int kEventCount = 19;

    // Created, with every slot empty, on first use.
    static BroadCaster* Instance();
    // Deletes the broadcaster and all its subscriptions; the next Instance builds a fresh one.
    static void Release();

    // Event numbers outside 0..18 are refused (false) or ignored.
    bool Subscribe(int event, util::EventCallback function);
    void Unsubscribe(int event, util::EventCallback function);
    void Broadcast(int event);

    virtual ~BroadCaster();

private:
    BroadCaster();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rask::mt
