#include "unitdev/shop/tac_options_list_standin.h"

// The TAC options list hands the input straight back to the product list.
int32_t TacOptionsListInput() { return kTacOptionsListBack; }
