// A singleton made on first use and deleted on request (the game manager's teardown): the next use makes a new one.
#pragma once

template <class T>
class HeapSingleton {
public:
    static T* Get() {
        if (instance_ == nullptr) instance_ = new T();
        return instance_;
    }
    static void Destroy() {
        delete instance_;
        instance_ = nullptr;
    }
    static bool Exists() { return instance_ != nullptr; }
    // The instance if there is one, without making it.
    static T* Find() { return instance_; }

private:
    static inline T* instance_ = nullptr;
};
