// The id cache: pilot ids by code text, remembered per code-text pointer.
//
// The story layer names pilots by code texts of the master data and asks for their ids again and again; the cache
// lets the linear search of the pilot table run once per text. Keys are the texts' addresses, not their characters:
// the master data's strings do not move while it is loaded, and two pointers to equal texts are two entries.
#pragma once
#include <cstdint>
#include <map>

namespace nox1::mt {

class CacheIdInfo {
public:
    // Created with two empty maps on first use (the game manager makes it when it starts).
    static CacheIdInfo* Instance();
    // Deletes it with both maps (the game manager's teardown); the next Instance starts empty.
    static void DestroyInstance();
    virtual ~CacheIdInfo() = default;

    // The pilot id of a code text: the remembered one, else GetPilotIdByCode's answer, remembered unless it is -1
    // (a text without a pilot is searched again on every lookup). -1 for null.
    int32_t Lookup(const char* code);

    // Entries remembered (tests).
    std::size_t Size() const { return byCode_.size(); }

private:
    std::map<const char*, int32_t> byCode_;
    std::map<const char*, int32_t> second_;  // made and destroyed with the cache; nothing fills it
};

}  // namespace nox1::mt
