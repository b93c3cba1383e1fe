// The music layer's wrapper of the BGM player, and the per-frame executors it holds.
#pragma once
#include <cstdint>
#include <memory>

namespace rask::mt {

// The base of the objects run once a frame; its Execute does nothing.
class TypeEachSyncExecutor {
public:
    virtual ~TypeEachSyncExecutor() = default;
    virtual void Execute() {}
};

// An executor that calls a stored function (when there is one) on each Execute.
template <typename Function>
class TypeCallback : public TypeEachSyncExecutor {
public:
    explicit TypeCallback(Function function) : function_(function) {}
    void Execute() override {
        if (function_ != nullptr) function_();
    }
    Function Stored() const { return function_; }

private:
    Function function_;
    uint64_t word0_ = 0;
    uint16_t word1_ = 0;
    uint64_t word2_ = 0;
    int32_t value_ = 4;
};

class MusicWrap {
public:
    // Created on first use, with its executor.
    static MusicWrap* Instance();
    // Deletes it and its executor; the next Instance makes a new one.
    static void DestroyInstance();
    MusicWrap();
    virtual ~MusicWrap() = default;

    TypeCallback<bool (*)()>& Executor() { return *executor_; }

private:
    std::unique_ptr<TypeCallback<bool (*)()>> executor_;
};

}  // namespace rask::mt
