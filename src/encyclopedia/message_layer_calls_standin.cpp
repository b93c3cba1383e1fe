// Stand-in: the keyword definitions have no package of their own to load, and no page director keeps state.
#include "dialogue/encyclopedia_calls.h"

namespace ency_calls {

bool LoadKeywordDefinitions() { return true; }
void ResetEncyclopediaDirector() {}

}  // namespace ency_calls
