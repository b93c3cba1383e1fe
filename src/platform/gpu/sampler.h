// Sampler state: filtering, addressing and level-of-detail range of texture reads.
#pragma once
#include "platform/gpu/types.h"

namespace plat::gpu {

class Sampler {
public:
    ~Sampler();
    Sampler(const Sampler&) = delete;
    Sampler& operator=(const Sampler&) = delete;

    const SamplerDesc& Desc() const { return desc_; }
    uint32_t Name() const { return name_; }  // the GL sampler object

private:
    friend class Device;
    Sampler(uint32_t name, const SamplerDesc& desc) : name_(name), desc_(desc) {}

    uint32_t name_ = 0;
    SamplerDesc desc_;
};

}  // namespace plat::gpu
