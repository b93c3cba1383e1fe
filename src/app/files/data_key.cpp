#include "app/files/data_key.h"

#include <cstdlib>
#include <cstring>

std::string_view DataKey() {
    const char* env = std::getenv("DUN_DATA_KEY");
    if (env == nullptr) return kDefaultDataKey;
    const std::size_t length = std::strlen(env);
    if (length == 0 || length > kMaxDataKeyLength) return kDefaultDataKey;
    return std::string_view(env, length);
}
