// The dialogue layer's name-macro table: one object that the AI creates with its objects before each unit's
// thinking and deletes after it.
#pragma once

class CNameReplace {
public:
    // Null while none exists.
    static CNameReplace* Instance();
    // Created on first use.
    static CNameReplace* Get();
    static void DestroyInstance();
    virtual ~CNameReplace() = default;
};
