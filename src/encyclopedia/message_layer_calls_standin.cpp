// Stand-in: the keyword definitions have no package of their own to load.
#include "dialogue/encyclopedia_calls.h"

namespace ency_calls {

bool LoadKeywordDefinitions() { return true; }

}  // namespace ency_calls
