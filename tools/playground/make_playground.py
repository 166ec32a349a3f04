#!/usr/bin/env python3
"""Writes assets/scenes/Playground.tmj: a short strip with every world object,
laid out left to right so a person can try each one in about a minute."""
import json
import os

W, H = 60, 18
GROUND_ROW = 14            # top row of the ground: its surface is at y = H - 14 = 4
SURFACE = H - GROUND_ROW   # world y of the ground's surface


def empty():
    return [0] * (W * H)


def put(cells, col, row, gid):
    if 0 <= col < W and 0 <= row < H:
        cells[row * W + col] = gid


ground = empty()
PIT = range(32, 37)  # a shallow trench under the falling platform
for col in range(W):
    top = GROUND_ROW if col not in PIT else H - 1
    for row in range(top, H):
        left = col == 0 or (col - 1 in PIT and row < H - 1) or (col - 1 not in PIT and col in PIT)
        right = col == W - 1 or (col + 1 in PIT and row < H - 1 and col not in PIT)
        if row == top:
            put(ground, col, row, 1 if left else 3 if right else 2)
        else:
            put(ground, col, row, 9 if left else 11 if right else 10)
# A ledge for the axe, three tiles up.
for col in range(13, 17):
    put(ground, col, GROUND_ROW - 3, 1 if col == 13 else 3 if col == 16 else 2)

drop = empty()
for col in range(23, 29):
    put(drop, col, GROUND_ROW - 3, 33 if col == 23 else 35 if col == 28 else 34)

hidden = empty()
for col in (52, 53):
    for row in range(2, GROUND_ROW):
        put(hidden, col, row, 10)


def tile_layer(lid, name, data, props):
    return {"id": lid, "name": name, "type": "tilelayer", "width": W, "height": H, "x": 0, "y": 0,
            "opacity": 1, "visible": True, "data": data, "properties": props}


def prop(name, value, kind="string"):
    return {"name": name, "type": kind, "value": value}


objects = []


def obj(cls, x, y, name="", props=None, w=0, h=0):
    """x, y in world units (y up); a point unless given a size (then x, y is its middle)."""
    o = {"id": len(objects) + 1, "name": name, "type": cls, "rotation": 0, "visible": True,
         "x": (x - w / 2) * 16, "y": (H - y - h / 2) * 16, "width": w * 16, "height": h * 16}
    if not w:
        o["point"] = True
    if props:
        o["properties"] = props
    objects.append(o)
    return o["id"]


def label(x, y, text):
    obj("Label", x, y, props=[prop("TextMesh.text", text)])


obj("backgrounds/Sky", 0, 0)
obj("backgrounds/FarTrees", 0, 0.7)
obj("backgrounds/NearFoliage", 0, 0.3)
obj("MainCamera", 10, 9.6, "Main Camera", [prop("MaxMin", True, "bool"),
                                            prop("minCameraPos", "[10, 5.625, -10]"),
                                            prop("maxCameraPos", "[50, 9, -10]")])
obj("SoundManager", 0, 0)
obj("GameManager", 0, 0, "GameManager", [prop("lastCheckPoint", "[3, 5]")])
obj("HUD", 0, 0)
obj("ScreenRotation", 0, 0)
obj("Player", 3, 5, "Player")
obj("Wall", -0.5, 9, "Left wall", w=1, h=30)
obj("Wall", W + 0.5, 9, "Right wall", w=1, h=30)
obj("Pit", W / 2, -3, "Abyss", w=W + 8, h=2)

label(8.5, 7.0, "Punch: Ctrl / pad A")
obj("Box", 6.5, SURFACE + 0.5)
obj("Box", 8, SURFACE + 0.5)
obj("Block", 9.5, SURFACE + 0.5)
obj("SheddingRock", 11, SURFACE + 0.5)

label(14.5, 8.4, "Tree door: get the axe first")
obj("PotionAxe", 14, SURFACE + 3.5)
obj("KeyDrop", 15.5, SURFACE + 3.5)
obj("TreeDoor", 19.5, SURFACE)

label(25.5, 5.5, "Jump up; drop with Down / pad down")
obj("Coin", 25.5, SURFACE + 3.6)
obj("Coin", 26.5, SURFACE + 3.6)

label(34.5, 7.0, "Falling platform")
obj("FallingPlatform", 34.5, SURFACE + 1.5)

obj("CheckPoint", 38.5, SURFACE + 0.98)  # where the hero restarts: its middle
label(43.5, 7.0, "Spikes")
obj("SpikesUpDown", 40.5, SURFACE + 0.5)
obj("SpikesAuto", 43.5, SURFACE + 0.5)
obj("TriggerTrap", 46.5, SURFACE + 0.5)
obj("PotionHP", 49, SURFACE + 0.6)

label(49, 7.6, "A wall? Walk into it")
for x in (55, 56, 57):
    obj("Coin", x + 0.5, SURFACE + 0.6)

layers = [
    tile_layer(1, "Ground", ground, [prop("collider", True, "bool"), prop("physicsLayer", "Ground"), prop("tag", "Ground")]),
    tile_layer(2, "DropFloor", drop, [prop("collider", True, "bool"), prop("physicsLayer", "Ground"),
                                      prop("behaviours", "ChaoColisao2")]),
    tile_layer(3, "HiddenWall", hidden, [prop("collider", True, "bool"), prop("isTrigger", True, "bool"),
                                         prop("behaviours", "FadeHideWall")]),
    {"id": 4, "name": "Objects", "type": "objectgroup", "draworder": "topdown", "opacity": 1, "visible": True,
     "x": 0, "y": 0, "objects": objects},
]
tmj = {"compressionlevel": -1, "width": W, "height": H, "infinite": False, "orientation": "orthogonal",
       "renderorder": "right-down", "tiledversion": "1.8.2", "version": "1.8", "type": "map",
       "tilewidth": 16, "tileheight": 16, "nextlayerid": 5, "nextobjectid": len(objects) + 1,
       "layers": layers, "tilesets": [{"firstgid": 1, "source": "../tilesets/jungle.tsj"}]}
out = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "scenes", "Playground.tmj")
with open(out, "w") as f:
    json.dump(tmj, f, indent=1)
    f.write("\n")
