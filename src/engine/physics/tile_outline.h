#pragma once
// Turns a grid of tile cells into collision geometry: closed outlines around
// solid regions (so a body sliding along a floor meets one long edge, never
// a seam between tiles), single boxes for solid tiles standing alone, the
// top edges of one-way floors, and the cells merged into rectangles (for
// queries and trigger maps).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace canopy {

using std::size_t;

struct TileCellGrid {
    enum Kind : std::uint8_t { Empty = 0, Solid = 1, OneWay = 2 };
    int width = 0, height = 0;
    std::vector<std::uint8_t> kinds;  // row-major, row 0 at the top
    Kind at(int col, int row) const {
        if (col < 0 || row < 0 || col >= width || row >= height) return Empty;
        return static_cast<Kind>(kinds[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)]);
    }
};

// Points on the grid's lines: column line i, row line j (j counts down from the top).
struct GridPoint {
    int i = 0, j = 0;
    bool operator==(const GridPoint&) const = default;
};

struct TileGeometry {
    // Counter-clockwise seen with y up (solid on the left of each edge);
    // holes run the other way. No two edges in a row are collinear.
    std::vector<std::vector<GridPoint>> loops;
    // Solid cells with no solid cell beside, above or below them: each is a
    // box of its own rather than an outline of four edges (one shape for the
    // physics to place and pair instead of four; a level scattered with
    // single blocks has thousands). Row by row, left to right.
    struct Cell {
        int col, row;
    };
    std::vector<Cell> boxes;
    // One-way floors: row line j, from column line i0 to i1 (i0 < i1), with
    // nothing solid right above.
    struct Top {
        int j, i0, i1;
    };
    std::vector<Top> tops;
    // Every non-empty cell, in rectangles of cells: column, row, width, height.
    struct Rect {
        int col, row, w, h;
    };
    std::vector<Rect> rects;
};

TileGeometry buildTileGeometry(const TileCellGrid& grid);

}  // namespace canopy
