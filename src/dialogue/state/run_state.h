// Process-wide state the message layer's engine and windows share: the run state (a stack of reading modes), the
// key mediator and the remembered auto-advance speed. Each singleton is made by its getter and deleted by its
// destroy operation.
#pragma once
#include <array>
#include <cstdint>

template <class T>
class HeapSingleton;

namespace MtA {

// Reading modes pushed on the run state.
enum RunMode : int32_t {
    kRunAuto = 4,
    kRunKeywordCommentary = 8,
    kRunKeywordCommentaryAlt = 16,
    kRunHelpPage = 32,
    kRunBackLog = 64,
    kRunForcedAuto = 128,
};

// Ten mode slots used as a stack from slot 0 up; -1 marks an empty slot.
class RunState {
public:
    static constexpr int kSlotCount = 10;

    static RunState* Instance();
    static void DestroyInstance();
    virtual ~RunState() = default;

    void Reset();
    // False when the stack is full or its top already is the mode.
    bool Push(int32_t mode);
    // False when the stack is empty or its top is another mode.
    bool Pop(int32_t mode);
    // On an empty stack the last slot (-1) is compared, so only -1 matches.
    bool IsTop(int32_t mode) const;
    bool Contains(int32_t mode) const;
    bool IsEmpty() const;

private:
    friend class HeapSingleton<RunState>;
    RunState() { Reset(); }
    // Index of the top slot, -1 when empty.
    int TopIndex() const;
    std::array<int32_t, kSlotCount> slots_{};
};

// Which key the message layer's parts may react to: nothing sets one, so every check passes until one is held.
class KeyMediator {
public:
    static KeyMediator* Instance();
    static void DestroyInstance();
    virtual ~KeyMediator() = default;

    // True when no key is held or the held key is the code.
    bool Check(int32_t code) const { return held_ == 0 || held_ == code; }
    void Clear() { held_ = 0; }

private:
    friend class HeapSingleton<KeyMediator>;
    KeyMediator() = default;
    int32_t held_ = 0;
};

// Whether the key mediator lets the message layer react to the key code.
inline bool IsKeyAllowed(int32_t code) { return KeyMediator::Instance()->Check(code); }

}  // namespace MtA

// The auto-advance speed index kept across scenes (0: none).
int32_t GetRememberedAutoSpeed();
void SetRememberedAutoSpeed(int32_t speed);
void ClearRememberedAutoSpeed();
