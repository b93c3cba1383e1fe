/*
 * Collects drawables into depth buckets and draws them from the lowest bucket up, in order of
 * registration within each. The Add functions check the draw type, work out a bucket from z values
 * and take a list node from one shared pool; DrawAll walks the lists, and Clear gives the nodes
 * back. Between them, entries hold plain pointers, so owners and drawables must stay alive and in
 * place until drawn. While drawing, sprites ask NextDepth for rising depths. The layer also keeps
 * the movie state and the resource bindings through which texture banks are released.
 */
#include "battleanim/drawing/sprite_layer.h"

#include "battleanim/resources/anim_resources.h"
#include "battleanim/scene/transform_node.h"
#include "battleanim/drawing/texture_banks.h"

namespace {

// Drawable kinds, as their drawType.
constexpr int16_t kKindSprite = 1;
constexpr int16_t kKindZone = 2;
constexpr int16_t kKindFace = 4;
constexpr int16_t kKindBlur = 6;
constexpr int16_t kKindTargetSwitch = 7;
constexpr int16_t kKindMovie = 8;

// Buckets are depths offset by 128, so a node at z -128 lands in bucket 0.
constexpr int kBucketBias = 128;
// Sprite flags that registration reads.
constexpr uint32_t kSpriteOwnZ = 0x1000000;
// The top bit of flags2; such a sprite is never queued and so takes no node.
constexpr uint32_t kSpriteHidden = 0x80000000;
// A texture set number a bound resource answers for "none" lies above this.
constexpr int kLastBankNumber = 127;
// The switches a frame may take: the count is raised before the test, so the last slot is never handed out.
constexpr uint32_t kSwitchSlotsHandedOut = kTargetSwitches - 1;
// The step between two sprites' depths within a bucket: 2^-20.
constexpr float kDepthStep = 1.0f / 1048576.0f;

// Reads the composed world matrix and drops the fraction, so an owner must be composed before its
// drawables are added.
int OwnerZ(const TransformNode& owner) { return static_cast<int>(owner.w[14]); }

}  // namespace

// A negative sum turns into a large unsigned value, so -1 becomes 65535 and ends in the last
// bucket, not the first.
uint16_t ClampBucket(int sum) {
    const uint16_t bucket = static_cast<uint16_t>(sum);
    return bucket >= kDrawBuckets ? static_cast<uint16_t>(kDrawBuckets - 1) : bucket;
}

// Moves up to n nodes from the front of the pool to the end of this bucket and returns the first
// of them. A short pool gives fewer than n; an empty pool or n of 0 gives null and changes
// nothing.
DrawNode* DrawBucket::Append(uint32_t n) {
    if (pool->head == nullptr || n == 0) return nullptr;
    DrawNode* first = pool->head;
    DrawNode* last = first;
    uint32_t taken = 1;
    while (taken < n && last->next != nullptr) {
        last = last->next;
        ++taken;
    }
    count = static_cast<uint16_t>(count + taken);
    DrawNode* rest = last->next;
    if (tail == nullptr) {
        head = first;
        first->previous = nullptr;
    } else {
        tail->next = first;
        first->previous = tail;
    }
    tail = last;
    // Cuts the taken run off from the pool; otherwise this bucket's list would run on into the
    // free nodes.
    last->next = nullptr;
    pool->head = rest;
    if (rest != nullptr) rest->previous = nullptr;
    else pool->tail = nullptr;
    if (cursor == nullptr) {
        cursor = head;
        cursorIndex = 0;
    }
    pool->freeCount -= taken;
    return first;
}

// Links all nodes into one free list and ties each to its own entry for good. Nodes, buckets and
// pool then point into this object, so a copy of it would still point at the original.
void SpriteLayer::Build() {
    for (uint32_t i = 0; i < kDrawEntries; ++i) {
        entries[i] = DrawEntry{nullptr, nullptr, static_cast<uint16_t>(i)};
        nodes[i].payload = &entries[i];
        nodes[i].previous = i == 0 ? nullptr : &nodes[i - 1];
        nodes[i].next = i + 1 == kDrawEntries ? nullptr : &nodes[i + 1];
    }
    pool.nodes = nodes.data();
    pool.head = &nodes.front();
    pool.tail = &nodes.back();
    pool.nodeCount = kDrawEntries;
    pool.freeCount = kDrawEntries;
    for (DrawBucket& bucket : buckets) bucket = DrawBucket{nullptr, nullptr, &pool, nullptr, 0, 0};
    for (LibGpu::TargetInfo& targetSwitch : targetSwitches) targetSwitch = LibGpu::TargetInfo{};
    switchRequests = 0;
    blur = LibGpu::Bokashi{};
    movie = LibGpu::Movie{};
    movieState = MovieLayer::kIdle;
    rememberedBucket = kNoRememberedBucket;
    rememberedDepth = 0.0f;
    resources.Clear();
}

// Returns null when the pool is empty; the drawable is then left out of the frame.
DrawNode* SpriteLayer::Register(const TransformNode& owner, LibGpu::Basis& drawable, int bucketSum) {
    DrawNode* node = buckets[ClampBucket(bucketSum)].Append(1);
    if (node == nullptr) return nullptr;
    node->payload->owner = &owner;
    node->payload->drawable = &drawable;
    return node;
}

// An owner at z 10 gives bucket 138; with the own-z flag and a sprite z of 5 it is 143. The bucket
// is stored in the sprite because ComputeDepth needs it at draw time.
void SpriteLayer::AddSprite(const TransformNode& owner, LibGpu::Basis& drawable) {
    if (drawable.drawType != kKindSprite) return;
    auto& sprite = static_cast<LibGpu::Sprite&>(drawable);
    if ((sprite.flags2 & kSpriteHidden) != 0) return;
    int sum = OwnerZ(owner) + kBucketBias;
    if ((sprite.flags2 & kSpriteOwnZ) != 0) sum += sprite.z;
    if (Register(owner, sprite, sum) != nullptr) sprite.depthBucket = ClampBucket(sum);
}

// Placed by the zone's own z alone; the owner's z is ignored here, while a face adds both.
void SpriteLayer::AddZone(const TransformNode& owner, LibGpu::Basis& zone) {
    if (zone.drawType == kKindZone) Register(owner, zone, zone.z + kBucketBias);
}

void SpriteLayer::AddFace(const TransformNode& owner, LibGpu::Basis& face) {
    if (face.drawType == kKindFace) Register(owner, face, face.z + OwnerZ(owner) + kBucketBias);
}

// Only the owner's z decides when the blur runs; the blur's own z sets the depth of its command in
// Draw.
void SpriteLayer::AddBlur(const TransformNode& owner, LibGpu::Basis& blurLayer) {
    if (blurLayer.drawType == kKindBlur) Register(owner, blurLayer, OwnerZ(owner) + kBucketBias);
}

void SpriteLayer::AddTargetSwitch(const TransformNode& owner, LibGpu::Basis& targetSwitch) {
    if (targetSwitch.drawType == kKindTargetSwitch) Register(owner, targetSwitch, OwnerZ(owner) + kBucketBias);
}

// A movie that is preparing, prepared or stopping is not queued. The stored bucket gives
// Movie::Draw its depth.
void SpriteLayer::AddMovie(const TransformNode& owner, LibGpu::Basis& drawable) {
    if (drawable.drawType != kKindMovie || movieState != MovieLayer::kPlaying) return;
    const int sum = OwnerZ(owner) + kBucketBias;
    if (Register(owner, drawable, sum) != nullptr) static_cast<LibGpu::Movie&>(drawable).depthBucket = ClampBucket(sum);
}

// The slot still holds its earlier mode and target, so the caller must set both. Clear makes the
// slots available again from the first, so a pointer is good for one frame.
LibGpu::TargetInfo* SpriteLayer::TakeTargetSwitch() {
    if (switchRequests >= kSwitchSlotsHandedOut) return nullptr;
    return &targetSwitches[switchRequests++];
}

void SpriteLayer::DrawAll() {
    for (DrawBucket& bucket : buckets) {
        for (DrawNode* node = bucket.head; node != nullptr; node = node->next) {
            node->payload->drawable->Draw(*node->payload->owner);
            if (node == bucket.tail) break;
        }
    }
}

// Joins each bucket's whole list to the pool's tail without visiting its nodes. Append left the
// bucket's last node with no next, so the joined list still ends properly.
void SpriteLayer::Clear() {
    for (DrawBucket& bucket : buckets) {
        if (bucket.count == 0) continue;
        if (pool.tail == nullptr) {
            pool.head = bucket.head;
            bucket.head->previous = nullptr;
        } else {
            pool.tail->next = bucket.head;
            bucket.head->previous = pool.tail;
        }
        pool.tail = bucket.tail;
        pool.freeCount += bucket.count;
        bucket.head = bucket.tail = bucket.cursor = nullptr;
        bucket.count = 0;
        bucket.cursorIndex = 0;
    }
    switchRequests = 0;
    // Without this the first sprite of a frame would continue the last frame's run when both share a bucket, and a
    // still picture's depths would creep 2^-20 a frame towards the next bucket.
    rememberedBucket = kNoRememberedBucket;
}

// Releases no texture set itself. ReleaseBoundBanks finds its banks through these bindings, so it
// has to run before this to have any effect on them.
void SpriteLayer::ResetAnimResources() {
    resources.Clear();
}

// The first sprite of bucket 128 gets -0.5, the next -0.5 + 2^-20, and so on. Buckets are 1/256
// apart, so 4096 steps would reach the next one. DrawAll finishes a bucket before the next, which
// keeps each run unbroken.
float SpriteLayer::NextDepth(uint16_t bucket) {
    if (bucket == rememberedBucket) {
        rememberedDepth += kDepthStep;
    } else {
        rememberedDepth = static_cast<float>(bucket) / 256.0f - 1.0f;
        rememberedBucket = bucket;
    }
    return rememberedDepth;
}

void SpriteLayer::ReleaseBank(int n) {
    if (BattleTextureSet* set = GetTextureBank(static_cast<uint8_t>(n)); set != nullptr) set->Release();
}

void SpriteLayer::ReleaseBanks(int n) {
    for (int i = 0; i < n; ++i) ReleaseBank(i);
}

void SpriteLayer::ReleaseBoundBank(int kind, int index) {
    const int bank = ReleaseAnimResource(resources, kind, index);
    // An answer outside 0..127 names no bank to release.
    if (bank >= 0 && bank <= kLastBankNumber) ReleaseBank(bank);
}

void SpriteLayer::ReleaseBoundBanks(int kind) {
    for (int index = 0; index < static_cast<int>(kAnimResourceIndexes); ++index) ReleaseBoundBank(kind, index);
}

// One layer for the whole process, built on the first call; the movie layer keeps its state in it
// too.
SpriteLayer& GetSpriteLayer() {
    static SpriteLayer layer;
    return layer;
}

// Queues a sprite at three times its size around the screen centre (960, 540). Both node and
// sprite must outlive the draw. The z of 383 aims at bucket 511, far in front of ordinary depths
// near 128.
void PlaceScreenOverlay(TransformNode& node, const TransformNode& nodeTemplate, LibGpu::Sprite& sprite) {
    node = nodeTemplate;
    node.s = {3.0f, 3.0f, 1.0f, 1.0f};
    node.t = {960.0f, 540.0f, 383.0f, 1.0f};
    // Must come before AddSprite, which reads the bucket depth from the composed matrix.
    ComposeNode(node, nullptr);
    GetSpriteLayer().AddSprite(node, sprite);
}
