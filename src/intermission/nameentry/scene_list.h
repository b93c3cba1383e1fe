// Keyed scene-entry lists of the name-entry scenes: each entry holds two member callbacks of its scene (A draws, B
// reads input) with an enable byte each, and a list runs its entries once a frame in insertion order. Every
// enabled A runs; the first enabled B that reports something non-zero ends the B calls of that pass.
#pragma once
#include <cstdint>
#include <new>

namespace pelk::tools {

class SceneTemplate {
public:
    virtual ~SceneTemplate() = default;
    virtual int32_t RunA() = 0;
    virtual int32_t RunB() = 0;
    virtual bool CanRunA() const = 0;
    virtual bool CanRunB() const = 0;
};

template <class Owner>
class SceneC : public SceneTemplate {
public:
    using Callback = int32_t (Owner::*)();

    int32_t RunA() override { return CanRunA() ? (owner->*callbackA)() : 0; }
    int32_t RunB() override { return CanRunB() ? (owner->*callbackB)() : 0; }
    bool CanRunA() const override { return enableA != 0 && owner != nullptr && callbackA != nullptr; }
    bool CanRunB() const override { return enableB != 0 && owner != nullptr && callbackB != nullptr; }

    uint8_t enableA = 0;
    uint8_t enableB = 0;
    int32_t key = 0;
    Owner* owner = nullptr;
    Callback callbackA = nullptr;
    Callback callbackB = nullptr;
};

class SceneManagerBase {
public:
    virtual ~SceneManagerBase() = default;
    virtual void RemoveAll() = 0;
    virtual void Remove(int32_t key) = 0;
    virtual SceneTemplate* GoFirst() = 0;
    virtual SceneTemplate* GoNext() = 0;
    virtual SceneTemplate* Current() = 0;
    virtual SceneTemplate* Seek(int32_t key) = 0;
    virtual SceneTemplate* Find(int32_t key) = 0;
};

// A doubly linked list of owned copies of entries.
template <class Owner>
class SceneCManager : public SceneManagerBase {
public:
    SceneCManager() = default;
    SceneCManager(const SceneCManager&) = delete;
    SceneCManager& operator=(const SceneCManager&) = delete;
    ~SceneCManager() override { RemoveAll(); }

    // Appends a copy of the entry: its key, or -1 when no node could be had (the entry is then missing) or, when
    // asked, when an entry of that key is already present.
    int32_t AddScene(const SceneC<Owner>& entry, bool refuseDuplicateKey = false) {
        if (refuseDuplicateKey && FindNode(entry.key) != nullptr) {
            return -1;
        }
        Node* node = new (std::nothrow) Node{entry, last_, nullptr};
        if (node == nullptr) {
            return -1;
        }
        (last_ != nullptr ? last_->next : first_) = node;
        last_ = node;
        return entry.key;
    }

    void RemoveAll() override {
        while (first_ != nullptr) {
            Node* next = first_->next;
            delete first_;
            first_ = next;
        }
        last_ = nullptr;
        cursor_ = nullptr;
    }
    void Remove(int32_t key) override {
        Node* node = FindNode(key);
        if (node == nullptr) {
            return;
        }
        (node->previous != nullptr ? node->previous->next : first_) = node->next;
        (node->next != nullptr ? node->next->previous : last_) = node->previous;
        if (cursor_ == node) {
            cursor_ = nullptr;
        }
        delete node;
    }
    SceneTemplate* GoFirst() override {
        cursor_ = first_;
        return Current();
    }
    SceneTemplate* GoNext() override {
        if (cursor_ == nullptr) {
            return nullptr;
        }
        cursor_ = cursor_->next;
        return Current();
    }
    SceneTemplate* Current() override { return cursor_ != nullptr ? &cursor_->entry : nullptr; }
    SceneTemplate* Seek(int32_t key) override {
        cursor_ = FindNode(key);
        return Current();
    }
    SceneTemplate* Find(int32_t key) override {
        Node* node = FindNode(key);
        return node != nullptr ? &node->entry : nullptr;
    }
    // The typed entry of a key (for its enable bytes), or null.
    SceneC<Owner>* Entry(int32_t key) {
        Node* node = FindNode(key);
        return node != nullptr ? &node->entry : nullptr;
    }

private:
    struct Node {
        SceneC<Owner> entry;
        Node* previous;
        Node* next;
    };
    Node* FindNode(int32_t key) const {
        for (Node* node = first_; node != nullptr; node = node->next) {
            if (node->entry.key == key) {
                return node;
            }
        }
        return nullptr;
    }

    Node* first_ = nullptr;
    Node* last_ = nullptr;
    Node* cursor_ = nullptr;
};

// Runs every entry once: each A, then B while no entry has reported. The first non-zero B, or 0.
inline int32_t RunSceneList(SceneManagerBase& list) {
    int32_t result = 0;
    for (SceneTemplate* entry = list.GoFirst(); entry != nullptr; entry = list.GoNext()) {
        entry->RunA();
        if (result == 0) {
            result = entry->RunB();
        }
    }
    return result;
}

}  // namespace pelk::tools
