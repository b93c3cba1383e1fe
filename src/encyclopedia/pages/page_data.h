// The model behind one encyclopedia page: the list order, the page of the index grid that is filled, the entry
// selected, the header texts, and the description of the selected entry as the description data fills it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "encyclopedia/entries/dictionary_descriptors.h"
#include "encyclopedia/pages/index_pages.h"

namespace MtA::Ency {

class DescData;

// The description of the entry shown: text 0 the work name, texts 1-7 by dictionary, the comment and how many of
// its lines the page shows, the keyword index (-1 for the other dictionaries), and whether the picture is loaded.
struct DescriptionBlock {
    std::array<const char*, 8> texts{};
    const char* comment = nullptr;
    int16_t commentLines = 0;
    int32_t entryIndex = -1;
    uint8_t ready = 0;

    void Clear() { *this = DescriptionBlock{}; }
};

class Data {
public:
    static constexpr const char* kToReadingOrderLabel = "＜５０音順へ＞";
    static constexpr const char* kToWorkOrderLabel = "＜作品順へ＞";

    // The descriptor is copied; the description data (one per dictionary) is not owned.
    Data(const DictionaryDescriptor& descriptor, const char* title, DescData* descData, const IndexListLayout* layout);
    virtual ~Data() = default;
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    // Fills the entry list with a page of the accessor's ids.
    virtual bool BuildPage(IdAccessor entries, EntryNameFunction names, int32_t page, int32_t perPage,
                           IndicesEntry& list);
    // While a description is pending, advances it.
    virtual void PollDescription();

    // Runs an action id of the page's bindings -> whether it did something.
    bool DispatchAction(int32_t action);
    bool ShowDescription(int32_t id);
    // No description pending, the first page.
    bool ResetDescription();
    bool RefreshPage(int32_t page);
    void RefreshHeader();
    bool MoveCursor(int32_t action);
    bool MoveAndShow(int32_t action, bool keepDescription);
    bool StepEntry(int32_t action, int32_t step);
    // The id of the entry at the cursor; -1 for none.
    int32_t SelectedId() const;

    int32_t order = 0;  // 0 work order, 1 reading order
    uint8_t descriptionPending = 0;
    std::string headerTitle;
    const char* orderLabel = nullptr;
    const char* headerWorkName = nullptr;
    uint16_t headerPage = 0;
    uint16_t headerPageCount = 0;
    DescriptionBlock block;

    const std::string& Title() const { return title_; }
    const DictionaryDescriptor& Descriptor() const { return descriptor_; }
    IndicesItem& Cursor() { return *cursor_; }
    const IndicesItem& Cursor() const { return *cursor_; }
    IndicesEntry& Entries() { return *entries_; }
    const IndicesEntry& Entries() const { return *entries_; }
    DescData* Description() const { return descData_; }

private:
    bool ShowAndResetFrame(int32_t id);
    bool Click();
    bool Hover();
    int32_t CellUnderPointer(float x, float y, int32_t& position) const;
    bool RefreshAfterMove(int32_t oldPage, uint8_t oldCursor);

    std::string title_;
    DictionaryDescriptor descriptor_;
    std::unique_ptr<IndicesItem> cursor_;
    std::unique_ptr<IndicesEntry> entries_;
    DescData* descData_ = nullptr;
};

// The character dictionary: in reading order its pages put the protagonists first.
class DataPilot final : public Data {
public:
    explicit DataPilot(DescData* characterDescData);
    bool BuildPage(IdAccessor entries, EntryNameFunction names, int32_t page, int32_t perPage,
                   IndicesEntry& list) override;
};

}  // namespace MtA::Ency
