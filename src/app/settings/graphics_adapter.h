// What the settings ask of the graphics adapter: its identifier, its dedicated video memory and which multisample
// counts it can render. The graphics context answers once it exists; before that the getter returns null.
#pragma once
#include <cstdint>
#include <optional>

class GraphicsAdapterInfo {
public:
    virtual ~GraphicsAdapterInfo() = default;
    // The adapter's locally unique identifier.
    virtual uint64_t AdapterId() const = 0;
    // Dedicated video memory in bytes; nothing when the driver does not tell.
    virtual std::optional<uint64_t> DedicatedVideoMemory() const = 0;
    // True when `samples` samples per pixel work both for RGBA8 colour and for 24-bit depth with 8-bit stencil.
    virtual bool SupportsSampleCount(int32_t samples) const = 0;
    // Where the memory figure comes from ("none" when nothing tells it), for the adapter report.
    virtual const char* MemorySource() const { return "none"; }
};

// The adapter of the graphics context, or null while there is no graphics context.
const GraphicsAdapterInfo* GetGraphicsAdapterInfo();
