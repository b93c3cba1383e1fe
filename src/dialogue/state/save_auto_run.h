// The auto-advance setting kept when a map event ends in auto mode, so that the next one starts at the same speed.
#pragma once
#include <cstdint>

template <class T>
class HeapSingleton;

namespace MtA {

class AutoRun;

class SaveAutoRun {
public:
    static SaveAutoRun* Instance();
    static void DestroyInstance();
    virtual ~SaveAutoRun() = default;

    // Forgets the setting; then, when the auto-run object exists and is active, keeps its speed level and its
    // elapsed count and answers true.
    bool Store(const AutoRun* autoRun);
    bool IsSaved() const { return saved_ != 0; }
    // With a kept setting: steps the object's speed up (at most five times) until its level is the kept one; true
    // when they are equal.
    bool Restore(AutoRun* autoRun) const;
    void Clear();

    int32_t SpeedLevel() const { return speedLevel_; }
    int32_t Elapsed() const { return elapsed_; }

private:
    friend class HeapSingleton<SaveAutoRun>;
    SaveAutoRun() = default;
    uint8_t saved_ = 0;
    int32_t speedLevel_ = -1;
    int32_t elapsed_ = -1;
};

}  // namespace MtA
