#include "engine/physics/tile_outline.h"

#include <unordered_map>

namespace canopy {

namespace {

struct Edge {
    GridPoint from, to;
    bool used = false;
};

// Direction in world terms (y up) of a step along grid lines.
struct Dir {
    int x, y;
};
Dir dirOf(const Edge& e) { return {e.to.i - e.from.i, -(e.to.j - e.from.j)}; }

bool solidAt(const TileCellGrid& g, int c, int r) { return g.at(c, r) == TileCellGrid::Solid; }

bool alone(const TileCellGrid& g, int c, int r) {
    return !solidAt(g, c - 1, r) && !solidAt(g, c + 1, r) && !solidAt(g, c, r - 1) && !solidAt(g, c, r + 1);
}

// Outlines of every solid region of more than one cell.
std::vector<std::vector<GridPoint>> traceLoops(const TileCellGrid& g) {
    std::vector<Edge> edges;
    auto solid = [&](int c, int r) { return solidAt(g, c, r); };
    for (int r = 0; r < g.height; ++r)
        for (int c = 0; c < g.width; ++c) {
            if (!solid(c, r) || alone(g, c, r)) continue;
            // Walking each side with the cell on the left.
            if (!solid(c, r + 1)) edges.push_back({{c, r + 1}, {c + 1, r + 1}});
            if (!solid(c + 1, r)) edges.push_back({{c + 1, r + 1}, {c + 1, r}});
            if (!solid(c, r - 1)) edges.push_back({{c + 1, r}, {c, r}});
            if (!solid(c - 1, r)) edges.push_back({{c, r}, {c, r + 1}});
        }
    const long long stride = g.width + 1;
    auto key = [&](GridPoint p) { return static_cast<long long>(p.j) * stride + p.i; };
    std::unordered_map<long long, std::vector<size_t>> outgoing;
    for (size_t k = 0; k < edges.size(); ++k) outgoing[key(edges[k].from)].push_back(k);

    std::vector<std::vector<GridPoint>> loops;
    for (size_t start = 0; start < edges.size(); ++start) {
        if (edges[start].used) continue;
        std::vector<GridPoint> loop;
        size_t cur = start;
        while (!edges[cur].used) {
            edges[cur].used = true;
            loop.push_back(edges[cur].from);
            const Dir in = dirOf(edges[cur]);
            // Where two regions meet at a corner only, turning left keeps
            // each region's outline to itself.
            size_t next = cur;
            int best = -1;
            for (size_t cand : outgoing[key(edges[cur].to)]) {
                if (edges[cand].used && cand != start) continue;
                const Dir out = dirOf(edges[cand]);
                const int cross = in.x * out.y - in.y * out.x;
                const int score = cross > 0 ? 2 : cross == 0 ? 1 : 0;
                if (score > best) {
                    best = score;
                    next = cand;
                }
            }
            if (next == cur || next == start) break;
            cur = next;
        }
        // Drop the corners where the outline goes straight on.
        std::vector<GridPoint> simple;
        const size_t n = loop.size();
        for (size_t k = 0; k < n; ++k) {
            const GridPoint prev = loop[(k + n - 1) % n], p = loop[k], nxt = loop[(k + 1) % n];
            const int ax = p.i - prev.i, ay = p.j - prev.j, bx = nxt.i - p.i, by = nxt.j - p.j;
            if (ax * by - ay * bx != 0) simple.push_back(p);
        }
        if (simple.size() >= 3) loops.push_back(std::move(simple));
    }
    return loops;
}

}  // namespace

TileGeometry buildTileGeometry(const TileCellGrid& g) {
    TileGeometry out;
    out.loops = traceLoops(g);
    for (int r = 0; r < g.height; ++r)
        for (int c = 0; c < g.width; ++c)
            if (solidAt(g, c, r) && alone(g, c, r)) out.boxes.push_back({c, r});

    for (int r = 0; r < g.height; ++r) {
        int c = 0;
        while (c < g.width) {
            auto open = [&](int col) {
                const auto above = g.at(col, r - 1);
                return g.at(col, r) == TileCellGrid::OneWay && above == TileCellGrid::Empty;
            };
            if (!open(c)) {
                ++c;
                continue;
            }
            const int c0 = c;
            while (c < g.width && open(c)) ++c;
            out.tops.push_back({r, c0, c});
        }
    }

    std::vector<bool> used(g.kinds.size(), false);
    auto idx = [&](int c, int r) { return static_cast<size_t>(r) * static_cast<size_t>(g.width) + static_cast<size_t>(c); };
    auto free = [&](int c, int r) { return g.at(c, r) != TileCellGrid::Empty && !used[idx(c, r)]; };
    for (int r = 0; r < g.height; ++r)
        for (int c = 0; c < g.width; ++c) {
            if (!free(c, r)) continue;
            int w = 1;
            while (free(c + w, r)) ++w;
            int h = 1;
            for (;; ++h) {
                bool rowFree = r + h < g.height;
                for (int k = 0; rowFree && k < w; ++k) rowFree = free(c + k, r + h);
                if (!rowFree) break;
            }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) used[idx(c + x, r + y)] = true;
            out.rects.push_back({c, r, w, h});
        }
    return out;
}

}  // namespace canopy
