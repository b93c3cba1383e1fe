/*
 * Calls plain functions when a numbered event is raised. Each event has its own set of slots, in
 * which null marks a free one; BroadCaster finds the event's list through Impl's table, ignores
 * numbers out of range, and the list passes its slots to the shared helpers. The single instance
 * is made by the first Instance call and lives until Release, after which earlier pointers to it
 * dangle.
 */
#include "data/providers/broadcaster.h"

#include <algorithm>
#include <array>
#include <span>
#include <tuple>
#include <utility>

namespace util {
namespace {

bool SubscribeSlots(std::span<EventCallback> slots, EventCallback function) {
    if (function == nullptr || slots.empty()) return false;
    // A function holds at most one slot per event; a second Subscribe is refused and one
    // Unsubscribe removes it.
    if (std::find(slots.begin(), slots.end(), function) != slots.end()) return false;
    const auto empty = std::find(slots.begin(), slots.end(), nullptr);
    if (empty == slots.end()) return false;
    *empty = function;
    return true;
}

void UnsubscribeSlots(std::span<EventCallback> slots, EventCallback function) {
    if (function == nullptr) return;
    // The gap is left open and the next Subscribe fills the first one, so slot order is not
    // subscription order: A, B, C without B and then with D run as A, D, C.
    std::replace(slots.begin(), slots.end(), function, EventCallback{nullptr});
}

void BroadcastSlots(std::span<EventCallback> slots) {
    // Indexed, not a copied range: a callback may empty or fill a later slot of this same walk.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const EventCallback function = slots[i];
        if (function != nullptr) function();
    }
}

}  // namespace

template <class Tag>
bool DerivedTypeSubscribing<Tag>::Subscribe(EventCallback function) {
    return SubscribeSlots(std::span(Begin(), End()), function);
}

template <class Tag>
void DerivedTypeSubscribing<Tag>::Unsubscribe(EventCallback function) {
    UnsubscribeSlots(std::span(Begin(), End()), function);
}

template <class Tag>
void DerivedTypeSubscribing<Tag>::Broadcast() {
    BroadcastSlots(std::span(Begin(), End()));
}

}  // namespace util

namespace rask::mt {
namespace {

// Has no body because only its return type is used: a count of 3 would give lists for events 0, 1
// and 2.
template <int... N>
auto MakeEventLists(std::integer_sequence<int, N...>)
    -> std::tuple<util::DerivedTypeSubscribing<vela::mt::misc::Int2Type<N>>...>;

using EventLists = decltype(MakeEventLists(std::make_integer_sequence<int, BroadCaster::kEventCount>{}));

BroadCaster* g_broadcaster = nullptr;

}  // namespace

struct BroadCaster::Impl {
    EventLists lists;
    // Points into lists of the same object, so an Impl must stay at one address; impl_ keeps it on
    // the heap.
    std::array<util::TypeSubscribing*, kEventCount> table{};

    Impl() {
        std::apply([this](auto&... list) { ((table[static_cast<std::size_t>(list.EventNumber())] = &list), ...); },
                   lists);
    }

    util::TypeSubscribing* List(int event) const {
        if (event < 0 || event >= kEventCount) return nullptr;
        return table[static_cast<std::size_t>(event)];
    }
};

BroadCaster::BroadCaster() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
BroadCaster::~BroadCaster() = default;

BroadCaster* BroadCaster::Instance() {
    if (g_broadcaster == nullptr) g_broadcaster = new BroadCaster();
    return g_broadcaster;
}

void BroadCaster::Release() {
    delete g_broadcaster;
    g_broadcaster = nullptr;
}

bool BroadCaster::Subscribe(int event, util::EventCallback function) {
    util::TypeSubscribing* list = impl_->List(event);
    return list != nullptr && list->Subscribe(function);
}

void BroadCaster::Unsubscribe(int event, util::EventCallback function) {
    if (util::TypeSubscribing* list = impl_->List(event)) list->Unsubscribe(function);
}

void BroadCaster::Broadcast(int event) {
    if (util::TypeSubscribing* list = impl_->List(event)) list->Broadcast();
}

}  // namespace rask::mt
