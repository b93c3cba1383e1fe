// The outline of a closed polyline, moved sideways by a distance (the skin chip programs' outlines).
#include "draw2d/renderer2d.h"

#include <cmath>
#include <memory>

namespace {

constexpr float kPi = 3.1415925f;
constexpr float kTwoPi = 6.283185f;
constexpr int kStaticSegments = 64;

struct Point {
    float x, y;
};

struct Segment {
    Point from, to;
};

// The angle in [0, 2 pi) of (dx, dy * ratio); `previous` for a segment of length 0.
float SegmentAngle(const PolylinePoint& p0, const PolylinePoint& p1, float ratio, float previous) {
    const float dx = p1.x - p0.x;
    const float dy = (p1.y - p0.y) * ratio;
    if (p0.x == p1.x && p0.y == p1.y) return previous;
    if (dy == 0.0f) return dx >= 0.0f ? 0.0f : kPi;
    if (dx == 0.0f) return dy > 0.0f ? kPi / 2.0f : 3.0f * kPi / 2.0f;
    float angle = std::atan(dy / dx);
    if (p0.x > p1.x) {
        angle += kPi;
    } else if (p1.y < p0.y) {
        angle += kTwoPi;
    }
    return angle;
}

// Where the lines through p->q and r->s meet; q when they are parallel. Coordinates that are exact on axis-parallel
// lines stay exact.
Point Intersect(Point p, Point q, Point r, Point s) {
    const float det = (s.x - r.x) * (q.y - p.y) - (q.x - p.x) * (s.y - r.y);
    if (det == 0.0f) return q;
    const float t = ((r.y - p.y) * (s.x - r.x) - (r.x - p.x) * (s.y - r.y)) / det;
    Point result{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
    if (p.x == q.x) {
        result.x = p.x;
    } else if (r.x == s.x) {
        result.x = r.x;
    }
    if (p.y == q.y) {
        result.y = p.y;
    } else if (r.y == s.y) {
        result.y = r.y;
    }
    return result;
}

void Store(PolylinePoint& out, Point p) {
    out.x = p.x;
    out.y = p.y;
}

}  // namespace

int OffsetPolyline(PolylinePoint* out, const PolylinePoint* in, int count, float distance, float ratio) {
    if (out == nullptr || in == nullptr || count <= 0) return count;
    if (count <= 2 || distance == 0.0f || ratio == 0.0f) {
        for (int i = 0; i < count; ++i) out[i] = in[i];
        return count;
    }
    // Two points per segment: a static area for short polylines, else a block for this call.
    static Segment staticArea[kStaticSegments];
    std::unique_ptr<Segment[]> allocated;
    Segment* segments = staticArea;
    if (count >= kStaticSegments) {
        allocated = std::make_unique<Segment[]>(static_cast<std::size_t>(count));
        segments = allocated.get();
    }
    const int segmentCount = count - 1;
    float angle = 0.0f;
    for (int i = 0; i < segmentCount; ++i) {
        angle = SegmentAngle(in[i], in[i + 1], ratio, angle);
        float direction = angle + kPi / 2.0f;
        if (direction > kPi) direction -= kTwoPi;
        if (direction < -kPi) direction += kTwoPi;
        const float ox = std::cos(direction) * distance;
        const float oy = std::sin(direction) * distance / ratio;
        segments[i] = Segment{{in[i].x + ox, in[i].y + oy}, {in[i + 1].x + ox, in[i + 1].y + oy}};
    }
    for (int i = 0; i < count; ++i) out[i] = in[i];
    Store(out[0], segments[0].from);
    for (int c = 1; c <= count - 2; ++c) {
        Store(out[c], Intersect(segments[c - 1].from, segments[c - 1].to, segments[c].from, segments[c].to));
    }
    const Point closing = Intersect(segments[segmentCount - 1].from, segments[segmentCount - 1].to, segments[0].from,
                                    segments[0].to);
    Store(out[count - 1], closing);
    Store(out[0], closing);
    return count;
}
