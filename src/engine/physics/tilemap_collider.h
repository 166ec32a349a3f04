#pragma once
// Solid ground from a tile map: sits on the object that carries the Tilemap.
// Neighbouring solid tiles merge into one outline per region, so bodies
// slide along floors and walls without catching on seams between tiles; a
// solid tile with no solid neighbour beside, above or below it is one box.
//
// Which tiles count: those whose tileset marks them "solid", or every
// non-empty tile when allTiles is set. Tiles marked "oneWay" (or every tile
// when oneWay is set) are floors that hold bodies from above only: a body
// jumping up passes through and lands on top. Dropping through one on
// command is done by switching the collider off for a moment.
//
// As a trigger the map reports overlaps with its tiles' whole area. Queries
// (overlapArea, overlapCircle) look at the tiles' area too; line casts meet
// the outlines.
//
// Changes to the map's cells are picked up before the next step.
#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace canopy {

class Tilemap;
struct Tileset;

class TilemapCollider : public Collider {
public:
    TilemapCollider() = default;
    TilemapCollider(const TilemapCollider& other) = default;

    bool allTiles = false;
    bool oneWay = false;

protected:
    std::string buildShapes(const Placement& place, ShapeBuilder& out) override;
    bool shapeUnchanged() const override;
    // The map's cells may be written at any time: their version is looked
    // at every step.
    bool pollsEveryStep() const override { return true; }
    void keepBuiltShape() override;
    const char* kindName() const override { return "TilemapCollider"; }

private:
    struct Snapshot {
        int width = 0, height = 0;
        float cellWidth = 0, cellHeight = 0;
        std::vector<std::uint32_t> cells;
        std::vector<const Tileset*> tilesets;
        bool allTiles = false, oneWay = false, present = false;
    };
    Snapshot snapshot() const;
    Snapshot built_;
    // The map and the versions of its cells and of the object's components
    // that `built_.cells` was last found equal to: while they hold, the
    // cells are not compared.
    mutable const Tilemap* seenMap_ = nullptr;
    mutable std::uint64_t seenCells_ = 0;
    mutable std::uint32_t seenComponents_ = 0;
};

}  // namespace canopy
