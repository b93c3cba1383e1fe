// Stand-in: the filter takes every unit of the source, whatever the mask.
#include "intermission/seams/unit_filter.h"

int32_t FillCoordinatorListByMask(CoordinatorListMng& destination, const CoordinatorListMng& source, uint64_t) {
    destination.Clear();
    source.CopyTo(destination);
    return destination.Count();
}
