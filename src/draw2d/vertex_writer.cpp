// The frame's vertex batch: reservations from the staging array and the writer that fits, copies and draws them.
#include "app/settings/game_options.h"
#include "draw2d/context2d.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/state2d.h"
#include "graphics/core/buffer.h"
#include "graphics/core/resource.h"
#include "graphics/shaders/program.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

namespace gfx = sce::SampleUtil::Graphics;

namespace {

// Logs a refused draw once per frame.
void NoteRefusal(int32_t count) {
    RenderState2D& s = State2D();
    if (s.refusalLoggedFrame == s.frame) return;
    s.refusalLoggedFrame = s.frame;
    std::fprintf(stderr, "2D vertex batch: %d vertices refused, the frame's %d vertices are used up\n",
                 static_cast<int>(count), static_cast<int>(kVertexBatchCapacity));
}

struct FitFactors {
    float sx = 1.0f;
    float sy = 1.0f;
};

FitFactors ComputeFit(float virtualWidth, float virtualHeight) {
    FitFactors fit;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    ClientSize2D(clientWidth, clientHeight);
    if (virtualWidth <= 0.0f || virtualHeight <= 0.0f || clientWidth <= 0 || clientHeight <= 0) return fit;
    const float v = (virtualWidth / 2.0f) / (virtualHeight / 2.0f);
    const float a = static_cast<float>(clientWidth) / static_cast<float>(clientHeight);
    fit.sx = a >= v ? v / a : 1.0f;
    fit.sy = a > v ? 1.0f : a / v;
    return fit;
}

// One vertex as written: fitted by the mode, its depth remapped when asked.
Vertex2D Adjusted(const Vertex2D& in, int32_t mode, const FitFactors& fit, const RenderState2D& s) {
    Vertex2D out = in;
    switch (mode) {
    case 1:
        out.x *= fit.sx;
        out.y *= fit.sy;
        break;
    case 3: {
        const float cx = s.virtualWidth / 2.0f;
        const float cy = s.virtualHeight / 2.0f;
        out.x = (out.x - cx) * fit.sx + cx;
        out.y = (out.y - cy) * fit.sy + cy;
        break;
    }
    case 4:
        out.x *= fit.sx;
        out.y *= fit.sy;
        out.u = (out.u - 0.5f) * fit.sx + 0.5f;
        out.v = (out.v - 0.5f) * fit.sy + 0.5f;
        break;
    default: break;
    }
    if (s.depthRemap == 1) out.z = (out.z + 1.0f) * 0.5f;
    return out;
}

void CopyConstants(int32_t stage, const KZT_ShaderBase* program) {
    if (program == nullptr || program->constantCount <= 0) return;
    const auto count = static_cast<std::size_t>(std::min(program->constantCount, kShaderConstantCapacity));
    draw2d::WriteConstants(stage, std::span<const float>(program->currentConstants.data(), count));
}

// The longest strip written as a triangle list.
constexpr int32_t kStripAsListMax = 64;

// Room for `count` vertices in the batch's buffer: behind the last draw's, or from the buffer's start again when they
// do not fit there (the storage is discarded by the map; the driver keeps what the draws given before read). Only a
// draw larger than the whole storage makes a new buffer within a frame.
bool PlaceInBatchStorage(VertexBatch& batch, int32_t count) {
    if (batch.buffer == nullptr || count > batch.stored) return GrowVertexBatchStorage(batch, 2 * count);
    if (count > batch.stored - batch.position) batch.position = 0;
    return true;
}

}  // namespace

bool GrowVertexBatchStorage(VertexBatch& batch, int32_t size) {
    size = std::clamp(size, kVertexBatchFirstStorage, kVertexBatchCapacity);
    if (batch.buffer != nullptr && size <= batch.stored) return true;
    gfx::Impl::GraphicsContextImpl* context = draw2d::Context();
    if (context == nullptr) return false;
    if (batch.buffer != nullptr) draw2d::FlushDraws();
    gfx::VertexBuffer* grown = nullptr;
    if (context->CreateVertexBuffer(&grown, static_cast<uint32_t>(size) * sizeof(Vertex2D)) != 0 || grown == nullptr) {
        return false;
    }
    sce::SampleUtil::ReleaseResource(batch.buffer);
    batch.buffer = grown;
    batch.stored = size;
    batch.position = 0;
    return true;
}

Vertex2D* ReservePrimitiveVertices(VertexBatch& batch, int32_t n) {
    if (batch.staging == nullptr || n < 0) return nullptr;
    if (n > kVertexBatchCapacity - batch.reserved) {
        NoteRefusal(n);
        return nullptr;
    }
    Vertex2D* first = batch.staging + batch.reserved;
    batch.reserved += n;
    return first;
}

Vertex2D* GetPrimitiveVertices(int vertexCount) {
    KZT_GLib* glib = GetGLib();
    return ReservePrimitiveVertices(glib->batches[static_cast<std::size_t>(glib->currentBatch)], vertexCount);
}

bool PrimitiveBatchReady() {
    const KZT_GLib* glib = GetGLib();
    return glib->batches[static_cast<std::size_t>(glib->currentBatch)].staging != nullptr;
}

Quad2D* GetPrimitiveBuffer(int vertexCount) {
    return reinterpret_cast<Quad2D*>(GetPrimitiveVertices(vertexCount));
}

int32_t WriteVertices2D(VertexBatch& batch, const Vertex2D* vertices, int32_t n, int32_t topology) {
    RenderState2D& s = State2D();
    const int32_t mode = s.fitMode;
    s.fitMode = -1;
    if (s.skipNextDraw != 0) {
        s.skipNextDraw = 0;
        return 0;
    }
    const bool fan = topology == kTopologyTriangleFan;
    // A short strip is written as the triangle list it stands for, so that it joins the draws around it: triangle i
    // is (i, i + 1, i + 2) for even i and (i + 1, i, i + 2) for odd i, the vertices and order GL takes from the strip,
    // so the picture is the same. It still goes out as a strip when the list would not fit in the batch.
    const bool stripAsList = topology == kTopologyTriangleStrip && n >= 3 && n <= kStripAsListMax &&
                             3 * n - 6 <= kVertexBatchCapacity - batch.written;
    // A fan of n vertices is the triangle list (0, i + 1, i + 2) for i = 0 .. n - 3; under 3 vertices, nothing.
    const int32_t count = fan || stripAsList ? (n >= 3 ? 3 * n - 6 : 0) : n;
    if (vertices == nullptr || count <= 0) return 0;
    if (count > kVertexBatchCapacity - batch.written) {
        NoteRefusal(count);
        return -1;
    }
    if (!PlaceInBatchStorage(batch, count)) return 0;
    KZT_GLib* glib = GetGLib();
    ShaderSet& set = *glib->shaders;
    auto* vertexShader = static_cast<KZT_VertexShader*>(set.GetCurrent(kShaderListVertex));
    auto* program = vertexShader != nullptr ? dynamic_cast<gfx::Impl::VertexProgramImpl*>(vertexShader->program)
                                            : nullptr;
    auto* buffer = dynamic_cast<gfx::Impl::VertexBufferImpl*>(batch.buffer);
    if (program == nullptr || buffer == nullptr) return 0;

    const int32_t start = batch.position;
    // The constants go into the default uniform buffers, which the draw unmaps; a change submits the held draw,
    // which must happen while the vertex buffer is not mapped.
    CopyConstants(0, vertexShader);
    CopyConstants(1, set.GetCurrent(kShaderListFragment));
    // A buffer written from its start is discarded by the map: the draw held from it goes first.
    if (start == 0) draw2d::FlushDraws();
    // Only the vertices this draw writes are mapped.
    void* mapped = buffer->m_buffer.MapVertexRange(start == 0, static_cast<uint32_t>(start) * sizeof(Vertex2D),
                                                   static_cast<uint32_t>(count) * sizeof(Vertex2D));
    if (mapped == nullptr) return 0;
    Vertex2D* out = static_cast<Vertex2D*>(mapped);
    const FitFactors fit = ComputeFit(s.virtualWidth, s.virtualHeight);
    if (fan) {
        const Vertex2D first = Adjusted(vertices[0], mode, fit, s);
        for (int32_t i = 0; i + 2 < n; ++i) {
            out[3 * i] = first;
            out[3 * i + 1] = Adjusted(vertices[i + 1], mode, fit, s);
            out[3 * i + 2] = Adjusted(vertices[i + 2], mode, fit, s);
        }
        topology = kTopologyTriangles;
    } else if (stripAsList) {
        // The observer is told of the strip as it was asked for.
        std::array<Vertex2D, kStripAsListMax> strip;
        for (int32_t i = 0; i < n; ++i) strip[static_cast<std::size_t>(i)] = Adjusted(vertices[i], mode, fit, s);
        for (int32_t i = 0; i + 2 < n; ++i) {
            const int32_t odd = i & 1;
            out[3 * i] = strip[static_cast<std::size_t>(i + odd)];
            out[3 * i + 1] = strip[static_cast<std::size_t>(i + 1 - odd)];
            out[3 * i + 2] = strip[static_cast<std::size_t>(i + 2)];
        }
        draw2d::NoteDraw(topology, std::span<const Vertex2D>(strip.data(), static_cast<std::size_t>(n)),
                         static_cast<uint32_t>(start));
        topology = kTopologyTriangles;
    } else {
        for (int32_t i = 0; i < n; ++i) out[i] = Adjusted(vertices[i], mode, fit, s);
    }
    if (!stripAsList) {
        draw2d::NoteDraw(topology, std::span<const Vertex2D>(out, static_cast<std::size_t>(count)),
                         static_cast<uint32_t>(start));
    }
    buffer->m_buffer.Unmap();
    batch.written += count;
    batch.position += count;
    return draw2d::DrawStreams(batch.buffer, program, topology, static_cast<uint32_t>(start),
                               static_cast<uint32_t>(count));
}

int32_t DrawVertices2D(int32_t topology, const Vertex2D* vertices, int32_t n) {
    KZT_GLib* glib = GetGLib();
    return WriteVertices2D(glib->batches[static_cast<std::size_t>(glib->currentBatch)], vertices, n, topology);
}

int32_t DrawVertices2DRaw(int32_t topology, const Vertex2D* vertices, int32_t n) {
    return DrawVertices2D(topology, vertices, n);
}
