/*
 * Keeps a cursor's page, x and y inside their maxima: each setter hands the wanted value to Apply,
 * which stores what Limit makes of it and reports whether that differs. The x maximum is looked up
 * by the current y and the y maximum by the current x, so the order in which a caller sets the two
 * axes matters.
 */
#include "intermission/scenekit/cursor_base.h"

namespace pelk {

// With maximum 4, a value of 6 becomes 0 when wrapping, else 4, and -3 becomes 4 or 0: the
// overshoot is dropped, not carried round.
int32_t CursorBase::Limit(int32_t value, int32_t maximum, bool wrap) {
    if (maximum == -1) return value;
    if (value < 0) return wrap ? maximum : 0;
    if (value <= maximum) return value;
    return wrap ? 0 : maximum;
}

CursorBase::CursorBase(const int32_t* xMaxTable, const int32_t* yMaxTable, int32_t pageMaximum, int32_t spareValue)
    : xMax(xMaxTable), yMax(yMaxTable), pageMax(pageMaximum), spare(spareValue) {}

CursorBase::CursorBase() = default;

void CursorBase::Reset() {
    page = x = y = 0;
    state.fill(0);
    label.clear();
}

void CursorBase::CopyTo(CursorBase& other) const {
    other.page = page;
    other.x = x;
    other.y = y;
    other.state = state;
    // Only the pointers are copied, so both cursors then read the same tables.
    other.xMax = xMax;
    other.yMax = yMax;
    other.pageMax = pageMax;
    other.spare = spare;
    other.label = label;
}

// A table is indexed by the other axis; an index outside 0.. reads no limit, as a table cannot be measured here.
int32_t CursorBase::XMax() const { return xMax != nullptr && y >= 0 ? xMax[y] : -1; }
int32_t CursorBase::YMax() const { return yMax != nullptr && x >= 0 ? yMax[x] : -1; }

bool CursorBase::Apply(int32_t& axis, int32_t value, int32_t maximum, bool wrap) {
    axis = Limit(value, maximum, wrap);
    return axis != value;
}

bool CursorBase::SetX(int32_t value, bool wrap) { return Apply(x, value, XMax(), wrap); }
bool CursorBase::SetY(int32_t value, bool wrap) { return Apply(y, value, YMax(), wrap); }
bool CursorBase::SetPage(int32_t value, bool wrap) { return Apply(page, value, pageMax, wrap); }

}  // namespace pelk
