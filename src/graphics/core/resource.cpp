/*
 * Numbers graphics objects as they are constructed and deletes each one when its last counted
 * reference is released.
 */
#include "graphics/core/resource.h"

namespace sce::SampleUtil {

namespace {
std::atomic<uint32_t> gNextSerialNumber{0};
}

Resource::~Resource() = default;

namespace Impl {

ResourceImpl::ResourceImpl() : m_serialNumber(gNextSerialNumber.fetch_add(1)) {}

ResourceImpl::~ResourceImpl() = default;

void ResetResourceSerialNumbers() { gNextSerialNumber.store(0); }

}  // namespace Impl

int32_t ReleaseResource(Resource* resource) {
    if (resource == nullptr) return 0;
    if (auto* impl = dynamic_cast<Impl::ResourceImpl*>(resource)) {
        // The count returned is the one before the drop, so 1 means the last holder.
        if (impl->DropReference() > 1) return 0;
    }
    delete resource;
    return 0;
}

}  // namespace sce::SampleUtil
