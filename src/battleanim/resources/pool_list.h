// The free lists of the battle animation pools: a fixed array of list nodes, each carrying one payload of the pool,
// chained from the first free entry to the last. Entries are taken from the front and handed back at the end.
#pragma once
#include <array>
#include <cstdint>

inline constexpr uint32_t kBattlePoolSize = 1280;

template <class T>
struct PoolNode {
    T* payload = nullptr;
    PoolNode* previous = nullptr;
    PoolNode* next = nullptr;
};

template <class T>
struct PoolList {
    std::array<PoolNode<T>, kBattlePoolSize> nodes{};
    T* payloads = nullptr;
    PoolNode<T>* first = nullptr;
    PoolNode<T>* last = nullptr;
    uint32_t capacity = kBattlePoolSize;
    uint32_t freeCount = 0;

    // Node i carries payload i; the nodes are chained in index order and all of them are free.
    void Relink(std::array<T, kBattlePoolSize>& pool) {
        payloads = pool.data();
        for (uint32_t i = 0; i < kBattlePoolSize; ++i) {
            nodes[i].payload = &pool[i];
            nodes[i].previous = i == 0 ? nullptr : &nodes[i - 1];
            nodes[i].next = i + 1 == kBattlePoolSize ? nullptr : &nodes[i + 1];
        }
        first = &nodes[0];
        last = &nodes[kBattlePoolSize - 1];
        capacity = kBattlePoolSize;
        freeCount = kBattlePoolSize;
    }

    // Detaches up to `wanted` entries from the front, in list order; returns the first of them (null when the list
    // is empty) and how many were taken.
    PoolNode<T>* Take(uint32_t wanted, uint32_t& taken) {
        taken = 0;
        PoolNode<T>* head = first;
        PoolNode<T>* tail = nullptr;
        for (PoolNode<T>* n = first; n != nullptr && taken < wanted; n = n->next) {
            tail = n;
            ++taken;
        }
        if (tail == nullptr) return nullptr;
        first = tail->next;
        if (first != nullptr) first->previous = nullptr;
        else last = nullptr;
        tail->next = nullptr;
        freeCount -= taken;
        return head;
    }

    // Appends a chain of `count` taken entries (from `head` through its next links) at the end of the list.
    void GiveBack(PoolNode<T>* head, uint32_t count) {
        if (head == nullptr) return;
        PoolNode<T>* tail = head;
        while (tail->next != nullptr) tail = tail->next;
        head->previous = last;
        if (last != nullptr) last->next = head;
        else first = head;
        last = tail;
        freeCount += count;
    }
};
