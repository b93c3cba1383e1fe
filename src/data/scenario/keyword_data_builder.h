// The builder of the keyword data: keeps the list of wanted keyword ids (one slot per keyword of the master data)
// and builds one KeywordData from the keyword definition file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vela::mt {

class KeywordData;

class KeywordDataBuilder {
public:
    // Created on first use, with one free slot per keyword of the master data.
    static KeywordDataBuilder* Instance();
    // Deletes it with its keyword data; the next Instance makes a new one.
    static void DestroyInstance();

    KeywordDataBuilder();
    virtual ~KeywordDataBuilder();

    // The keyword data; null before the first build.
    KeywordData* GetKeywordData() const { return data_.get(); }
    // Adds `id` to the wanted ids -> false for -1 or when no slot is free; true when added or already there.
    bool AddWantedId(int32_t id);
    // Builds the keyword data from the keyword definition file image -> 1 built, 2 bad file or handler error,
    // 3 no id wanted, 5 no image. A second build replaces the records of the first.
    int Build(const uint8_t* file, std::size_t size);

private:
    std::unique_ptr<KeywordData> data_;
    std::vector<int32_t> wanted_;  // -1 for a free slot; taken slots come first
};

}  // namespace vela::mt
