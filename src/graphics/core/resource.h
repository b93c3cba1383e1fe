// Reference-counted graphics objects.
//
// Every object the graphics library hands out is a Resource; its implementation also carries a ResourceImpl part
// with an atomic reference count (1 after construction) and a serial number from a process-wide counter. Objects
// are given back only through ReleaseResource.
#pragma once
#include <atomic>
#include <cstdint>

namespace sce::SampleUtil {

class Resource {
public:
    virtual ~Resource();
};

namespace Impl {

class ResourceImpl : public Resource {
public:
    ResourceImpl();
    ~ResourceImpl() override;
    virtual const char* GetTypeName() const = 0;

    uint32_t GetReferenceCount() const { return static_cast<uint32_t>(m_referenceCount.load()); }
    uint32_t GetSerialNumber() const { return m_serialNumber; }
    // Takes one more reference (nothing in the library does; holders that share an object would).
    void AddReference() { m_referenceCount.fetch_add(1); }
    // Drops one reference and returns the count before the drop.
    uint32_t DropReference() { return static_cast<uint32_t>(m_referenceCount.fetch_sub(1)); }

private:
    std::atomic<int32_t> m_referenceCount{1};
    uint32_t m_serialNumber;
};

// Restarts the serial numbers at 0 (tests).
void ResetResourceSerialNumbers();

}  // namespace Impl

namespace Graphics::Impl {
using SampleUtil::Impl::ResourceImpl;
}

// Drops one reference of an object with a ResourceImpl part and destroys it when that was the last one; an object
// without such a part is destroyed at once. Null does nothing. Always returns 0.
int32_t ReleaseResource(Resource* resource);

}  // namespace sce::SampleUtil
