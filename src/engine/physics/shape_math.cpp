/*
 * Decides by exact geometry whether placed shapes touch and where a segment enters one. PlaceShape
 * turns a description and a pose into a WorldShape, which is either an oriented box or a segment
 * a-b with a radius; a sphere is the case where both ends coincide. The other functions work on
 * that form alone and keep no state. Overlap tests compare squared distances with squared radii,
 * except between two boxes, and shapes that just touch count as overlapping.
 */
#include "engine/physics/internal/shape_math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Dot2(const glm::vec3& v) {
    return glm::dot(v, v);
}

// Squared distance between segments p1-q1 and p2-q2 (Ericson, Real-Time Collision Detection 5.1.9).
float SegmentSegmentDistance2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                              const glm::vec3& q2) {
    // Below this squared length a segment is treated as a point, which is how spheres pass through
    // here; the branches keep their zero length out of the divisions.
    const float eps = 1e-12f;
    glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Dot2(d1), e = Dot2(d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= eps && e <= eps) return Dot2(r);
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // For parallel segments `denom` is about 0 and many s are equally good, so 0 is taken
            // and t is fitted to it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                // Once t is clamped, s no longer matches it and is solved again. For
                // (0,0,0)-(1,0,0) and (3,1,0)-(3,2,0), t comes out as -1, becomes 0, and s stays
                // 1: the squared distance is 5.
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return Dot2((p1 + d1 * s) - (p2 + d2 * t));
}

glm::vec3 ToBox(const WorldShape& box, const glm::vec3& p) {
    // The axes are perpendicular unit vectors, so the transpose is the inverse rotation.
    return glm::transpose(box.axes) * (p - box.center);
}

float PointBoxDistance2(const glm::vec3& local, const glm::vec3& half) {
    // Only the part beyond each face counts: (3, 0, 0) against half extents of 1 leaves (2, 0, 0),
    // squared 4. A point inside gives 0.
    glm::vec3 d = glm::max(glm::abs(local) - half, glm::vec3(0.0f));
    return Dot2(d);
}

// Slab test of the segment p + t*d, t in [0,1], against the box -half..half.
bool SegmentHitsBoxLocal(const glm::vec3& p, const glm::vec3& d, const glm::vec3& half, float& tEnter,
                         int& enterAxis) {
    // Each axis narrows the range of t that lies inside the box. From (-3, 0, 0) along (4, 0, 0)
    // with half extents of 1, x gives 0.5 to 1, so the segment enters at 0.5 through axis 0.
    float t0 = 0.0f, t1 = 1.0f;
    enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to the slab never crosses its faces: it is outside for its whole
        // length or this axis sets no limit. It also avoids dividing by zero.
        if (std::abs(d[i]) < 1e-12f) {
            if (p[i] < -half[i] || p[i] > half[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float ta = (-half[i] - p[i]) * inv, tb = (half[i] - p[i]) * inv;
        if (ta > tb) std::swap(ta, tb);
        // `enterAxis` stays -1 when the segment starts inside or on a face, since no entry lies
        // beyond t = 0.
        if (ta > t0) {
            t0 = ta;
            enterAxis = i;
        }
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    tEnter = t0;
    return true;
}

// Squared distance between a segment and a box: zero when they cross, otherwise the minimum of
// a convex function along the segment, found by golden-section search.
float SegmentBoxDistance2(const WorldShape& box, const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 p = ToBox(box, a), q = ToBox(box, b);
    // Spheres arrive with equal ends and need no search.
    if (a == b) return PointBoxDistance2(p, box.half);
    float tEnter;
    int axis;
    if (SegmentHitsBoxLocal(p, q - p, box.half, tEnter, axis)) return 0.0f;
    auto f = [&](float t) { return PointBoxDistance2(p + (q - p) * t, box.half); };
    const float g = 0.6180339887f;
    float lo = 0.0f, hi = 1.0f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    // Each round keeps about 0.618 of the range, so the width limit is reached after about 29
    // rounds.
    for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
        if (f1 < f2) {
            hi = x2;
            // The golden ratio lets one probe be reused, so each round evaluates only one new
            // point: from probes 0.382 and 0.618, keeping the left part makes 0.382 the right
            // probe and 0.236 the new left one.
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = f(x2);
        }
    }
    // The search closes in on an end without ever sampling it, so both ends are compared as well.
    return std::min({f(0.0f), f(1.0f), f1, f2});
}

// Separating-axis test of two oriented boxes (15 axes).
bool BoxesOverlap(const WorldShape& A, const WorldShape& B) {
    glm::mat3 R, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[j][i] = glm::dot(A.axes[i], B.axes[j]);
            // When two edges are nearly parallel, their cross product is almost zero and rounding
            // could pass for a gap. The small addition tips such cases towards overlap.
            absR[j][i] = std::abs(R[j][i]) + 1e-6f;
        }
    glm::vec3 tw = B.center - A.center;
    glm::vec3 t(glm::dot(tw, A.axes[0]), glm::dot(tw, A.axes[1]), glm::dot(tw, A.axes[2]));
    const glm::vec3& a = A.half;
    const glm::vec3& b = B.half;
    // Face axes of A: the boxes are apart if their centres lie further apart than both extents
    // together. Unrotated boxes with half extents of 1 and centres 3 apart on x fail here, as 3
    // exceeds about 2.
    for (int i = 0; i < 3; ++i) {
        float rb = b[0] * absR[0][i] + b[1] * absR[1][i] + b[2] * absR[2][i];
        if (std::abs(t[i]) > a[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * absR[j][0] + a[1] * absR[j][1] + a[2] * absR[j][2];
        float tj = t[0] * R[j][0] + t[1] * R[j][1] + t[2] * R[j][2];
        if (std::abs(tj) > ra + b[j]) return false;
    }
    // The remaining nine axes are cross products of one edge from each box, needed for boxes that
    // miss each other edge to edge.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a[i1] * absR[j][i2] + a[i2] * absR[j][i1];
            float rb = b[j1] * absR[j2][i] + b[j2] * absR[j1][i];
            float d = std::abs(t[i2] * R[j][i1] - t[i1] * R[j][i2]);
            if (d > ra + rb) return false;
        }
    }
    return true;
}

// Smallest t in [0,1] where the segment p + t*d enters the sphere (c, r), start outside.
std::optional<float> SegmentEntersSphere(const glm::vec3& p, const glm::vec3& d, const glm::vec3& c,
                                         float r) {
    glm::vec3 m = p - c;
    float a = Dot2(d), b = glm::dot(m, d), cc = Dot2(m) - r * r;
    // With the start outside, a positive `b` means the segment heads away from the centre and
    // cannot enter.
    if (a < 1e-12f || b > 0.0f) return std::nullopt;
    float disc = b * b - a * cc;
    if (disc < 0.0f) return std::nullopt;
    // The smaller root is the way in. From (-3, 0, 0) along (4, 0, 0) to a unit sphere at 0: a =
    // 16, b = -12, cc = 8, so t = (12 - 4) / 16 = 0.5.
    float t = (-b - std::sqrt(disc)) / a;
    if (t < 0.0f || t > 1.0f) return std::nullopt;
    return t;
}

// Tests the surface as two end spheres and a cylinder side and keeps the smallest t. A hit on the
// buried part of an end sphere comes later than the true entry, so it never wins. The start must
// be outside, which SegmentMeetsShape checks first.
std::optional<RayResult> SegmentEntersSwept(const WorldShape& s, const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 d = to - from;
    glm::vec3 axis = s.b - s.a;
    float axisLen2 = Dot2(axis);
    std::optional<float> best;
    glm::vec3 normal(0.0f);
    auto consider = [&](float t, const glm::vec3& n) {
        if (!best || t < *best) {
            best = t;
            normal = n;
        }
    };
    // caps (or the whole sphere)
    for (const glm::vec3& c : {s.a, s.b}) {
        if (auto t = SegmentEntersSphere(from, d, c, s.radius))
            consider(*t, glm::normalize(from + d * *t - c));
        if (axisLen2 < 1e-12f) break;
    }
    if (axisLen2 >= 1e-12f) {
        // the side: infinite cylinder, then limited to the axis span
        glm::vec3 u = axis / std::sqrt(axisLen2);
        glm::vec3 m = from - s.a;
        // Removing the part along the axis reduces the cylinder to a circle in a plane. If nothing
        // of `d` remains, the segment runs along the axis and only the caps can be hit.
        glm::vec3 dp = d - u * glm::dot(d, u), mp = m - u * glm::dot(m, u);
        float a = Dot2(dp), b = glm::dot(mp, dp), c = Dot2(mp) - s.radius * s.radius;
        if (a > 1e-12f && b <= 0.0f) {
            float disc = b * b - a * c;
            if (disc >= 0.0f) {
                float t = (-b - std::sqrt(disc)) / a;
                float along = glm::dot(m + d * t, u);
                // Compares squares to save a root, which works only because `along` is already
                // known not to be negative. On an axis of length 2, 1.5 passes (2.25 against 4)
                // and 3 does not.
                if (t >= 0.0f && t <= 1.0f && along >= 0.0f && along * along <= axisLen2) {
                    consider(t, glm::normalize(mp + dp * t));
                }
            }
        }
    }
    if (!best) return std::nullopt;
    return RayResult{*best, normal};
}

}  // namespace

WorldShape PlaceShape(const ShapeDesc& shape, const glm::vec3& position, const glm::quat& rotation) {
    WorldShape w;
    glm::vec3 c = position + rotation * shape.center;
    switch (shape.kind) {
        case ShapeKind::Sphere:
            w.a = w.b = c;
            w.radius = shape.radius;
            break;
        case ShapeKind::Capsule: {
            glm::vec3 local(0.0f);
            local[std::clamp(shape.axis, 0, 2)] = 1.0f;
            // Distance from the middle to each cap centre: height 2 and radius 0.5 give 0.5. A
            // capsule too short for its caps gets 0 and becomes a sphere.
            float half = std::max(0.0f, shape.height * 0.5f - shape.radius);
            glm::vec3 dir = rotation * local;
            w.a = c - dir * half;
            w.b = c + dir * half;
            w.radius = shape.radius;
            break;
        }
        case ShapeKind::Box:
            w.isBox = true;
            w.center = c;
            w.axes = glm::mat3_cast(rotation);
            w.half = glm::abs(shape.size) * 0.5f;
            break;
    }
    return w;
}

void ShapeBounds(const WorldShape& s, glm::vec3& lo, glm::vec3& hi) {
    if (s.isBox) {
        // Each box axis adds its reach to every world axis. A box with half extents of 1 turned 45
        // degrees about z reaches about 1.414 on x and y, and 1 on z.
        glm::vec3 e =
            glm::abs(s.axes[0]) * s.half.x + glm::abs(s.axes[1]) * s.half.y + glm::abs(s.axes[2]) * s.half.z;
        lo = s.center - e;
        hi = s.center + e;
    } else {
        lo = glm::min(s.a, s.b) - glm::vec3(s.radius);
        hi = glm::max(s.a, s.b) + glm::vec3(s.radius);
    }
}

bool ShapesOverlap(const WorldShape& s, const WorldShape& t) {
    if (s.isBox && t.isBox) return BoxesOverlap(s, t);
    if (s.isBox) return SegmentBoxDistance2(s, t.a, t.b) <= t.radius * t.radius;
    if (t.isBox) return SegmentBoxDistance2(t, s.a, s.b) <= s.radius * s.radius;
    float r = s.radius + t.radius;
    return SegmentSegmentDistance2(s.a, s.b, t.a, t.b) <= r * r;
}

bool ShapeOverlapsSphere(const WorldShape& s, const glm::vec3& c, float r) {
    if (s.isBox) return PointBoxDistance2(ToBox(s, c), s.half) <= r * r;
    float rr = s.radius + r;
    // Passing the centre as both ends makes the second segment a point.
    return SegmentSegmentDistance2(s.a, s.b, c, c) <= rr * rr;
}

std::optional<RayResult> SegmentMeetsShape(const WorldShape& s, const glm::vec3& from, const glm::vec3& to) {
    // A body around the start is on the segment too: a bullet whose check begins inside a
    // character hits it at that check, not one later.
    if (ShapeOverlapsSphere(s, from, 0.0f)) {
        const glm::vec3 d = to - from;
        // A start inside has no entry face, so the normal points back along the segment, or is
        // zero when the segment has no length to normalize.
        return RayResult{0.0f, Dot2(d) > 0.0f ? -glm::normalize(d) : glm::vec3(0.0f)};
    }
    if (!s.isBox) return SegmentEntersSwept(s, from, to);
    glm::vec3 p = ToBox(s, from), q = ToBox(s, to);
    float t;
    int axis;
    // A negative axis means no face was crossed, and it must not be used as an index below.
    if (!SegmentHitsBoxLocal(p, q - p, s.half, t, axis) || axis < 0) return std::nullopt;
    // The face entered looks against the motion: moving towards positive x enters through the
    // negative x face.
    glm::vec3 n = s.axes[axis] * ((q - p)[axis] > 0.0f ? -1.0f : 1.0f);
    return RayResult{t, n};
}

}  // namespace engine
