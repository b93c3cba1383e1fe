// The two drawers of an encyclopedia page: the index drawer hands the grid of names to the list layout of its
// dictionary, the description drawer the selected entry's texts to the page layout of its kind, and then the
// comment drawer draws the long description at that layout's anchor. The page object calls them each frame unless
// they are hidden, and hands them every action it handled.
#pragma once
#include <cstdint>

namespace MtA::Ency {

struct DescriptionBlock;
class Data;

class Drawer {
public:
    Drawer() = default;
    virtual ~Drawer() = default;
    Drawer(const Drawer&) = delete;
    Drawer& operator=(const Drawer&) = delete;

    virtual void DrawDescription(const DescriptionBlock&) {}
    virtual void DrawIndex(const Data&) {}
    virtual void OnAction(int32_t) {}

    uint8_t hidden = 0;
};

// The description of the selected entry: hidden until an entry is opened (actions 5, 7, 51), hidden again on the way
// back to the index (action 11).
class DrawerDesc : public Drawer {
public:
    DrawerDesc() { hidden = 1; }
    void DrawDescription(const DescriptionBlock& block) override;
    void OnAction(int32_t action) override;

protected:
    virtual void BeforeDraw(const DescriptionBlock&) {}
    virtual void AfterDraw(const DescriptionBlock&) {}
    // 0 robots, 1 characters, 2 keywords, 3 works.
    virtual int32_t LayoutKind() const { return 0; }
};

class DrawerDescRobot final : public DrawerDesc {
protected:
    void BeforeDraw(const DescriptionBlock& block) override;
    int32_t LayoutKind() const override { return 0; }
};

class DrawerDescPilot final : public DrawerDesc {
protected:
    void AfterDraw(const DescriptionBlock& block) override;
    int32_t LayoutKind() const override { return 1; }
};

class DrawerDescKeyword final : public DrawerDesc {
protected:
    int32_t LayoutKind() const override { return 2; }
};

class DrawerDescProductName final : public DrawerDesc {
protected:
    int32_t LayoutKind() const override { return 3; }
};

// The grid of names: hidden while an entry is open (action 5), shown again on action 11.
class DrawerIndices : public Drawer {
public:
    void DrawIndex(const Data& data) override;
    void OnAction(int32_t action) override;
};

// The runtime character list shows no grid.
class DrawerIndicesOfNonexistence final : public DrawerIndices {
public:
    void DrawIndex(const Data&) override {}
};

}  // namespace MtA::Ency
