// Observation of the persons stand-in: which factory was asked last.
#pragma once
#include <cstdint>

namespace standin {

struct PersonRequest {
    char kind = 0;  // 'M' map-event persons, 'S' story-demo persons, 0 none yet
    int32_t place = -1;
    bool create = false;
};

PersonRequest LastPersonRequest();
void ResetPersonRequests();

}  // namespace standin
