// The encyclopedia's director as its pages see it: whether the page was opened for one entry, the back walls drawn
// at most once a frame, and the page on screen whose index names the list's items.
#pragma once
#include <cstdint>

namespace MtA::Ency {

class Object;

class Director {
public:
    static Director* Instance();
    static void DestroyInstance();
    virtual ~Director() = default;

    // Each draws its back wall unless it was drawn already this frame.
    void DrawCharacterBackWallOnce();
    void DrawRobotBackWallOnce();
    // A new frame: both back walls may be drawn again.
    void ClearBackWallFlags() { characterWallDrawn_ = robotWallDrawn_ = 0; }

    // True for an entry page opened for one entry, false for an index page.
    uint8_t openedWithArgument = 0;
    // The page on screen (not owned).
    Object* page = nullptr;

private:
    Director() = default;
    uint8_t characterWallDrawn_ = 0;
    uint8_t robotWallDrawn_ = 0;
};

// The name of slot `slot` of the index on screen; null when there is none.
const char* GetIndexEntryName(int32_t slot);

}  // namespace MtA::Ency
