// The protagonist's profile entry of the encyclopedia.
#pragma once

// Selects profile entry 0..293 (the protagonist birthday rule gives 288, or date class x 24 + profile byte x 6).
void SetProtagonistProfile(int profileIndex);
