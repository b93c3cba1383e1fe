// The base object of the UI layer. Each object takes the next serial id of a program-wide counter when it is
// constructed and clears it when destroyed; a copy keeps the source's id. Nothing branches on the ids.
#pragma once
#include <cstdint>

class KZT_Object {
public:
    KZT_Object();
    KZT_Object(const KZT_Object&) = default;
    KZT_Object& operator=(const KZT_Object&) = default;
    virtual ~KZT_Object();

    // Three hooks that every object answers with 0; no class of the UI layer overrides them.
    virtual int32_t Hook1() { return 0; }
    virtual int32_t Hook2() { return 0; }
    virtual int32_t Hook3() { return 0; }

    int32_t serialId;
};
