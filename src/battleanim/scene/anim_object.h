// The base of every battle animation object (the world, the scene, the window, robots, shadows and animation layer
// objects): start with data, update one frame, end. The data word holds the start data; it is null while the object
// is not started, so callers test it to know whether to update or end an object.
#pragma once
#include <cstdint>

#include "battleanim/resources/pool_list.h"

namespace Telmar::LibObj {

// The kind byte of each object class.
enum class ObjKind : uint8_t { None = 0, World = 1, Robot = 2, Anm = 3, Window = 5, Scene = 9, Shadow = 10 };

class Object {
public:
    virtual ~Object() = default;
    virtual void Start(void* data) = 0;
    virtual void Update() = 0;
    virtual void End() = 0;

    bool IsStarted() const { return data != nullptr; }

    void* data = nullptr;
    uint8_t state = 0;  // robots keep their state number here; 0 for the other classes
    ObjKind kind = ObjKind::None;
};

// An object that owns a list of layers taken from a pool; its own operations do nothing.
template <class Layer>
class Container : public Object {
public:
    void Start(void*) override {}
    void Update() override {}
    void End() override {}

    PoolNode<Layer>* firstLayer = nullptr;
    PoolNode<Layer>* cursor = nullptr;
    PoolList<Layer>* layerPool = nullptr;
    uint32_t layerCount = 0;
};

}  // namespace Telmar::LibObj
