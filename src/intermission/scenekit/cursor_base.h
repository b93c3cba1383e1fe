// The cursor of the intermission's menus and grids: three axes (page, x, y), each kept inside its maximum by one
// limit rule, and five state ints the owner uses as it likes. The scene cursors derive from it.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace pelk {

class CursorBase {
public:
    // The limit rule for a value and an axis maximum: a maximum of -1 keeps the value; below 0 the value becomes the
    // maximum when wrapping, else 0; above the maximum it becomes 0 when wrapping, else the maximum.
    static int32_t Limit(int32_t value, int32_t maximum, bool wrap);

    // State zeroed, the limits stored, empty label. xMax is indexed by y, yMax by x; null tables do not limit.
    CursorBase(const int32_t* xMax, const int32_t* yMax, int32_t pageMax, int32_t spare);
    // State zeroed, no tables, page maximum and spare -1, empty label.
    CursorBase();
    virtual ~CursorBase() = default;
    CursorBase(const CursorBase&) = default;
    CursorBase& operator=(const CursorBase&) = default;

    // Zeroes the eight state ints and empties the label; tables and limits stay.
    virtual void Reset();
    // Copies the state ints, both tables, the page maximum, the spare and the label into `other`.
    virtual void CopyTo(CursorBase& other) const;

    // Move by delta or set to a value, then apply the limit rule; true when the position asked for was changed.
    bool MoveX(int32_t delta, bool wrap) { return SetX(x + delta, wrap); }
    bool MoveY(int32_t delta, bool wrap) { return SetY(y + delta, wrap); }
    bool MovePage(int32_t delta, bool wrap) { return SetPage(page + delta, wrap); }
    bool SetX(int32_t value, bool wrap);
    bool SetY(int32_t value, bool wrap);
    bool SetPage(int32_t value, bool wrap);

    // The maximum of x in the current row and of y in the current column; -1 (unlimited) without a table.
    int32_t XMax() const;
    int32_t YMax() const;

    int32_t page = 0;
    int32_t x = 0;
    int32_t y = 0;
    std::array<int32_t, 5> state{};
    const int32_t* xMax = nullptr;
    const int32_t* yMax = nullptr;
    int32_t pageMax = -1;
    int32_t spare = -1;
    std::string label;

private:
    static bool Apply(int32_t& axis, int32_t value, int32_t maximum, bool wrap);
};

}  // namespace pelk
