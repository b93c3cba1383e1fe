// The description data of a dictionary: one per dictionary, it remembers the entry wanted, starts the raw-data
// loads and, when they complete, copies the loaded texts into a page's description block and hands the comment to
// the comment drawer. Characters and robots complete twice: the second time their picture is loaded.
#pragma once
#include <cstdint>

#include "encyclopedia/entries/raw_data.h"

namespace MtA::Ency {

struct DescriptionBlock;

class DescData {
public:
    using WorkNameFunction = const char* (*)(int32_t id);

    DescData();
    virtual ~DescData() = default;
    DescData(const DescData&) = delete;
    DescData& operator=(const DescData&) = delete;

    // Starts the description of the entry index into the block -> false while busy, without an entry or when the
    // loader refuses.
    bool Request(DescriptionBlock* block, WorkNameFunction workName);
    // The next look and the next voice of a character; false while busy, without an entry or for other kinds.
    bool RequestPicture();
    bool RequestExtra();
    // Advances the load -> whether it still runs (busy is cleared once it does not).
    bool Poll();

    uint8_t busy = 0;
    int32_t entryIndex = -1;

protected:
    virtual bool Start(int32_t) { return false; }
    virtual bool SecondRequest() { return false; }
    virtual bool ThirdRequest() { return false; }
    virtual bool Loading() { return false; }
    virtual void FirstCompletion() {}
    virtual void SecondCompletion() {}
    virtual void Unused() {}

    static bool RawLoaderBusy() { return RawData::Instance()->Step(); }
    // Text 0 and the comment of the block, handed on to the comment drawer.
    void FillCommon(const char* comment, int16_t commentLines);

    // The completion delegates the loader calls: slot 5, and slot 6 for the picture and the voice.
    static void FirstDelegate(void* object) { static_cast<DescData*>(object)->FirstCompletion(); }
    static void SecondDelegate(void* object) { static_cast<DescData*>(object)->SecondCompletion(); }

    DescriptionBlock* output_ = nullptr;
    WorkNameFunction workName_ = nullptr;
    BoundCallback first_;
    BoundCallback second_;
    BoundCallback third_;
};

class DescDataKeyword final : public DescData {
public:
    static DescDataKeyword* Instance();
    static void DestroyInstance();

protected:
    bool Start(int32_t index) override;
    bool Loading() override { return RawLoaderBusy(); }
    void FirstCompletion() override;
};

class DescDataPilot final : public DescData {
public:
    static DescDataPilot* Instance();
    static void DestroyInstance();

protected:
    bool Start(int32_t index) override;
    bool SecondRequest() override;
    bool ThirdRequest() override;
    bool Loading() override { return RawLoaderBusy(); }
    void FirstCompletion() override;
    void SecondCompletion() override;
};

class DescDataProductName final : public DescData {
public:
    static DescDataProductName* Instance();
    static void DestroyInstance();

protected:
    bool Start(int32_t index) override;
    bool Loading() override { return RawLoaderBusy(); }
    void FirstCompletion() override;
};

class DescDataRobot final : public DescData {
public:
    static DescDataRobot* Instance();
    static void DestroyInstance();

protected:
    bool Start(int32_t index) override;
    bool Loading() override { return RawLoaderBusy(); }
    void FirstCompletion() override;
    void SecondCompletion() override;
};

}  // namespace MtA::Ency
