/*
 * Keeps the scene's road planes as centre-line segments and finds the shortest drive over them.
 * read() has to run first, as nearest() and route() work only on the segments it stored. Each
 * route() call builds a fresh graph of crossings, runs Dijkstra's search over it and shifts the
 * resulting points sideways into the lane. Where the streets give no connection, the drive falls
 * back to a straight line.
 */
#include "app/autoplay/StreetMap.h"

#include <algorithm>
#include <limits>
#include <queue>

#include "platform/core/Engine.h"
#include "platform/core/MeshShape.h"

namespace ct {

namespace {
glm::vec2 flat(const glm::vec3& v) { return {v.x, v.z}; }
// Fraction of the way from a to b that lies closest to p. With a (0,0), b (10,0) and p (4,3) it is
// 40/100 = 0.4; a point past either end clamps to that end.
float along(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    const glm::vec2 d = b - a;
    return std::clamp(glm::dot(p - a, d) / glm::dot(d, d), 0.0f, 1.0f);
}
// Right of a direction in the ground plane (x right, z forward, seen from above).
glm::vec2 rightOf(glm::vec2 d) { return {d.y, -d.x}; }
}  // namespace

void StreetMap::read() {
    // A repeated read replaces the old streets, so strips of an earlier scene do not linger.
    streets_.clear();
    engine().forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        auto* s = o.getComponent<MeshShape>();
        if (!s || s->pattern != MeshShape::Pattern::Road ||
            s->primitive != MeshShape::Primitive::Plane)
            return;
        const Transform& t = o.transform();
        const glm::vec3 scale = t.lossyScale();
        const float lx = s->size.x * scale.x, lz = s->size.z * scale.z;
        // A strip runs along its longer side.
        const glm::vec3 dir = lz >= lx ? t.forward() : t.right();
        const float half = std::max(lx, lz) * 0.5f;
        // The mesh offset is in local space, so it is scaled and rotated before it moves the
        // centre.
        const glm::vec3 c = t.position() + t.rotation() * (s->offset * scale);
        streets_.push_back({flat(c - dir * half), flat(c + dir * half)});
    });
}

// Returns -1 and leaves `at` unset when there are no streets, so route() checks for that first. On
// a tie the earlier street wins.
int StreetMap::nearest(glm::vec2 p, glm::vec2& at) const {
    int best = -1;
    float bestD = std::numeric_limits<float>::max();
    for (size_t i = 0; i < streets_.size(); ++i) {
        const Street& s = streets_[i];
        const glm::vec2 q = s.a + (s.b - s.a) * along(s.a, s.b, p);
        const float d = glm::length(q - p);
        if (d < bestD) {
            bestD = d;
            best = int(i);
            at = q;
        }
    }
    return best;
}

std::vector<glm::vec2> StreetMap::route(glm::vec2 from, glm::vec2 to, float laneOffset) const {
    if (streets_.empty()) return {from, to};
    glm::vec2 s, e;
    const int si = nearest(from, s), ei = nearest(to, e);
    // Nodes: the crossings of streets, and the two points where the route
    // joins and leaves the streets; each street links its nodes in order.
    std::vector<Node> nodes;
    std::vector<std::vector<std::pair<float, int>>> onStreet(streets_.size());
    // Gives the node for p on a street, reusing one already there within 0.5 so that a start
    // beside a crossing does not create a twin. Only this street's list is searched.
    auto add = [&](glm::vec2 p, int street) {
        for (auto& [t, n] : onStreet[size_t(street)])
            if (glm::length(nodes[size_t(n)].p - p) < 0.5f) return n;
        nodes.push_back({p, {}});
        const int n = int(nodes.size()) - 1;
        const Street& st = streets_[size_t(street)];
        onStreet[size_t(street)].push_back({along(st.a, st.b, p), n});
        return n;
    };
    for (size_t i = 0; i < streets_.size(); ++i)
        for (size_t j = i + 1; j < streets_.size(); ++j) {
            const Street &a = streets_[i], &b = streets_[j];
            const glm::vec2 r = a.b - a.a, q = b.b - b.a;
            const float den = r.x * q.y - r.y * q.x;
            // Parallel streets have a cross product near zero and get no crossing, even where they
            // overlap.
            if (std::abs(den) < 1e-6f) continue;
            const glm::vec2 w = b.a - a.a;
            // t and u are the fractions along a and b where their lines meet; both must lie in 0
            // to 1. For a from (0,0) to (10,0) and b from (4,-5) to (4,5), den is 100, t is 0.4
            // and u is 0.5, so they cross at (4,0).
            const float t = (w.x * q.y - w.y * q.x) / den, u = (w.x * r.y - w.y * r.x) / den;
            if (t < 0 || t > 1 || u < 0 || u > 1) continue;
            const glm::vec2 p = a.a + r * t;
            const int n = add(p, int(i));
            // The same point on the other street.
            bool found = false;
            for (auto& [tt, m] : onStreet[j]) found = found || m == n;
            if (!found) onStreet[j].push_back({along(b.a, b.b, p), n});
        }
    // Both ends must be on their streets before the linking below, or they would have no links.
    const int start = add(s, si), goal = add(e, ei);
    for (auto& list : onStreet) {
        // Sorting by fraction lets each node link just to its neighbours on the street.
        std::sort(list.begin(), list.end());
        for (size_t k = 1; k < list.size(); ++k) {
            const int a = list[k - 1].second, b = list[k].second;
            const float d = glm::length(nodes[size_t(a)].p - nodes[size_t(b)].p);
            nodes[size_t(a)].links.push_back({b, d});
            nodes[size_t(b)].links.push_back({a, d});
        }
    }
    std::vector<float> dist(nodes.size(), std::numeric_limits<float>::max());
    std::vector<int> prev(nodes.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    dist[size_t(start)] = 0;
    open.push({0, start});
    while (!open.empty()) {
        auto [d, n] = open.top();
        open.pop();
        // A node is pushed again whenever a shorter way to it turns up, so outdated entries are
        // skipped here.
        if (d > dist[size_t(n)]) continue;
        if (n == goal) break;
        for (auto [m, w] : nodes[size_t(n)].links)
            if (d + w < dist[size_t(m)]) {
                dist[size_t(m)] = d + w;
                prev[size_t(m)] = n;
                open.push({d + w, m});
            }
    }
    std::vector<glm::vec2> centre;
    for (int n = goal; n != -1; n = prev[size_t(n)]) centre.push_back(nodes[size_t(n)].p);
    std::reverse(centre.begin(), centre.end());
    // An unreached goal has no predecessor, so the list holds the goal alone and does not begin at
    // s. The 0.5 matches the merge distance in add(), where the start may have become a nearby
    // crossing.
    if (centre.empty() || glm::length(centre.front() - s) > 0.5f) centre = {s, e};
    // Over to the right-hand lane.
    std::vector<glm::vec2> out{from};
    for (size_t k = 0; k < centre.size(); ++k) {
        const glm::vec2 in = k > 0 ? centre[k] - centre[k - 1] : glm::vec2(0.0f);
        const glm::vec2 on = k + 1 < centre.size() ? centre[k + 1] - centre[k] : glm::vec2(0.0f);
        glm::vec2 off(0.0f);
        const bool hasIn = glm::length(in) > 0.1f, hasOn = glm::length(on) > 0.1f;
        // Nearly straight on, one sideways step is enough; adding both would double the offset. At
        // a corner the two add up: going from (0,1) to (1,0) gives (1,0) + (0,-1), and with an
        // offset of 3 the point moves by (3,-3), which is 3 to the right of both legs.
        if (hasIn && hasOn && glm::dot(glm::normalize(in), glm::normalize(on)) > 0.9f)
            off = rightOf(glm::normalize(on));
        else
            off = (hasIn ? rightOf(glm::normalize(in)) : glm::vec2(0.0f)) +
                  (hasOn ? rightOf(glm::normalize(on)) : glm::vec2(0.0f));
        out.push_back(centre[k] + off * laneOffset);
    }
    out.push_back(to);
    return out;
}

}  // namespace ct
