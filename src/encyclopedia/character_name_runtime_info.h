// The encyclopedia's runtime information of character names.
#pragma once

class CharacterNameRuntimeInfo {
public:
    // Created on first use.
    static CharacterNameRuntimeInfo* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~CharacterNameRuntimeInfo() = default;
};
