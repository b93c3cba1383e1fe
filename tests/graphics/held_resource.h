// Owns one graphics object and gives it back with ReleaseResource when the holder goes, so a test that stops early
// (a failed ASSERT) leaks nothing.
#pragma once
#include "graphics/core/resource.h"

#include <utility>

namespace graphicstest {

template <typename T>
class Held {
public:
    Held() = default;
    explicit Held(T* object) : object_(object) {}
    ~Held() { reset(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Held(Held&& other) noexcept : object_(other.release()) {}
    Held& operator=(Held&& other) noexcept {
        reset(other.release());
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // The out-pointer of a creation call (`CreateTexture(held.Out(), ...)`); the object held before is given back.
    T** Out() {
        reset();
        return &object_;
    }
    void reset(T* object = nullptr) {
        T* old = std::exchange(object_, object);
        if (old != nullptr) sce::SampleUtil::ReleaseResource(old);
    }
    T* release() { return std::exchange(object_, nullptr); }

private:
    T* object_ = nullptr;
};

}  // namespace graphicstest
