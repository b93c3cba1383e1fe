// Stand-in: no preparation locks; tests set the word.
#include "intermission/seams/preparation_availability.h"
#include "intermission/seams/preparation_availability_standin.h"

uint16_t& standin::PreparationAvailability() {
    static uint16_t word = 0xFFFF;
    return word;
}

uint16_t GetPreparationAvailability() { return standin::PreparationAvailability(); }
