// The one draw list of the battle screen. Every frame each object registers the drawables it wants shown with the
// node that places them; the world then draws the list once, bucket 0 first, so higher buckets lie in front and a
// bucket draws in registration order. Entries come from a fixed pool of 1280; nothing is allocated per frame.
#pragma once
#include <array>
#include <cstdint>

#include "battleanim/resources/anim_resources.h"
#include "battleanim/drawing/screen_layers.h"
#include "battleanim/drawing/sprite.h"

struct TransformNode;

inline constexpr uint32_t kDrawEntries = 1280;
inline constexpr uint32_t kDrawBuckets = 512;
inline constexpr uint32_t kTargetSwitches = 8;
// The bucket the depth rule remembers before any sprite's depth was computed.
inline constexpr uint16_t kNoRememberedBucket = 32767;

struct DrawEntry {
    const TransformNode* owner = nullptr;
    LibGpu::Basis* drawable = nullptr;
    uint16_t index = 0;
};

struct DrawNode {
    DrawEntry* payload = nullptr;
    DrawNode* previous = nullptr;
    DrawNode* next = nullptr;
};

struct DrawPool {
    DrawNode* head = nullptr;  // the free list
    DrawNode* tail = nullptr;
    DrawNode* nodes = nullptr;
    uint32_t nodeCount = kDrawEntries;
    uint32_t freeCount = 0;
};

struct DrawBucket {
    DrawNode* head = nullptr;
    DrawNode* tail = nullptr;
    DrawPool* pool = nullptr;
    DrawNode* cursor = nullptr;
    uint16_t cursorIndex = 0;
    uint16_t count = 0;

    // Takes up to n nodes from the front of the pool's free list onto the bucket's tail; the first one taken, or
    // null when the free list is empty.
    DrawNode* Append(uint32_t n);
};

class SpriteLayer {
public:
    // Every entry free in index order, every bucket empty, no switch handed out, the movie idle.
    void Build();

    // Registration: a drawable of another kind, a hidden sprite, a movie that is not playing, or an empty pool
    // leaves the drawable out.
    void AddSprite(const TransformNode& owner, LibGpu::Basis& sprite);
    void AddZone(const TransformNode& owner, LibGpu::Basis& zone);
    void AddFace(const TransformNode& owner, LibGpu::Basis& face);
    void AddBlur(const TransformNode& owner, LibGpu::Basis& blur);
    void AddTargetSwitch(const TransformNode& owner, LibGpu::Basis& targetSwitch);
    void AddMovie(const TransformNode& owner, LibGpu::Basis& movie);
    // The next render-target switch of this frame (slots 0 to 6), or null.
    LibGpu::TargetInfo* TakeTargetSwitch();

    void DrawAll();
    // Empties every bucket and the frame's switches, and forgets the bucket the depth rule remembered.
    void Clear();
    void ResetAnimResources();

    // Texture sets: set n (taken as a byte), sets 0 to n - 1, and the set of a bound animation resource.
    static void ReleaseBank(int n);
    static void ReleaseBanks(int n);
    void ReleaseBoundBank(int kind, int index);
    void ReleaseBoundBanks(int kind);

    // The depth of a sprite in `bucket`: bucket / 256 - 1, or 2^-20 above the previous sprite's when that one was in
    // the same bucket.
    float NextDepth(uint16_t bucket);

    std::array<DrawEntry, kDrawEntries> entries{};
    std::array<DrawNode, kDrawEntries> nodes{};
    DrawPool pool;
    AnimResourceTable resources;
    LibGpu::Bokashi blur;
    std::array<LibGpu::TargetInfo, kTargetSwitches> targetSwitches{};
    uint32_t switchRequests = 0;
    int32_t movieState = -1;
    LibGpu::Movie movie;
    std::array<DrawBucket, kDrawBuckets> buckets{};
    uint16_t rememberedBucket = kNoRememberedBucket;
    float rememberedDepth = 0.0f;

private:
    DrawNode* Register(const TransformNode& owner, LibGpu::Basis& drawable, int bucketSum);
};

SpriteLayer& GetSpriteLayer();

// The bucket of a registration sum: taken as an unsigned 16-bit number, 512 and above (a negative sum too) is 511.
uint16_t ClampBucket(int sum);

// Places the world's title overlay in front of everything and registers its sprite: the template node scaled by 3
// onto the screen, centred at z 383 (bucket 511).
void PlaceScreenOverlay(TransformNode& node, const TransformNode& nodeTemplate, LibGpu::Sprite& sprite);
