// Stand-in: the singleton exists and holds nothing.
#include "data/scenario/keyword_data_builder.h"

#include "data/heap_singleton.h"

namespace vela::mt {

KeywordDataBuilder* KeywordDataBuilder::Instance() { return HeapSingleton<KeywordDataBuilder>::Get(); }
void KeywordDataBuilder::DestroyInstance() { HeapSingleton<KeywordDataBuilder>::Destroy(); }

}  // namespace vela::mt
