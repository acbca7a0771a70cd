#include "game/track.h"

#include <utility>

// A zero-length segment has no direction; it counts as its first end.
float segmentDistance(Vec2 a, Vec2 b, Vec2 p, NearestFeature& feature)
{
    Vec2 u = p - a;
    float length = (b - a).length();
    Vec2 d = (b - a) / length;
    float t = dot(u, d);

    Vec2 nearest;
    if (!(t > 0.0f)) {
        feature = FirstEnd;
        nearest = a;
    } else if (t >= length) {
        feature = SecondEnd;
        nearest = b;
    } else {
        feature = Interior;
        nearest = a + d * t;
    }
    return (p - nearest).length();
}

// With A the left end, the interior normal never points down: every piece
// has one upper side, whichever side the circle is on. At an end point the
// circle is pushed straight away from that point.
static Vec2 contactNormalAt(Vec2 centre, Vec2 first, Vec2 second, Vec2 left, Vec2 right, NearestFeature feature)
{
    if (feature == Interior) {
        Vec2 d = right - left;
        d = d / d.length();
        return Vec2(d.y, -d.x);
    }
    Vec2 end = (centre - second).length() < (centre - first).length() ? second : first;
    Vec2 away = centre - end;
    return away / away.length();
}

bool Track::collide(Vec2 centre, float radius)
{
    contactNormal = Vec2();
    float xMin = centre.x - 2.0f * radius;
    float xMax = xMin + 4.0f * radius;
    if (lastIndex < 1) return false;

    for (int i = 1; i <= lastIndex; i++) {
        Vec2 a = points[i - 1];
        Vec2 b = points[i];
        if (a.x > b.x) std::swap(a, b);
        if (xMax < a.x || xMin > b.x) continue;

        NearestFeature feature;
        float dist = segmentDistance(a, b, centre, feature);
        if (dist < radius) {
            contactNormal = contactNormalAt(centre, points[i - 1], points[i], a, b, feature);
            return true;
        }
    }
    return false;
}
