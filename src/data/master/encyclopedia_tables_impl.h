// Template members of the encyclopedia table family.
#pragma once
#include <cstring>

namespace mt_zukan {

template <class T>
bool Base1<T>::Set(const uint8_t* data, uint64_t count, bool setEnd) {
    count_ = 0;
    if (data == nullptr || count == 0) return false;
    delete[] first_;
    first_ = new T[count];
    std::memcpy(first_, data, count * sizeof(T));
    count_ = count;
    // A text table's end waits for the text pass; an end left from replaced elements would point into freed memory.
    last_ = nullptr;
    if (setEnd) SetEnd();
    return true;
}

}  // namespace mt_zukan
