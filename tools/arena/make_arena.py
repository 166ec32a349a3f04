#!/usr/bin/env python3
"""Writes assets/scenes/Arena.tmj, the snake boss's arena.

The hero comes in from the left over jungle ground onto the arena's stone
floor, where the boss waits before a cracked gate. Floor and gate are one
tile layer, "ChaoColisaoBoss": when the boss dies they give way, the hero
drops to the lower floor, and the camera's box opens to the right.

Run from anywhere: python3 tools/arena/make_arena.py
"""
import json
import os

W, H = 112, 20
JUNGLE, ARENA = 1, 57  # first gids of the two tilesets
GRASS_L, GRASS, GRASS_R, DIRT_L, DIRT, DIRT_R = 1, 2, 3, 9, 10, 11
FLOOR, FLOOR_L, FLOOR_R, BRICK, RUNE, PILLAR_TOP, PILLAR, PILLAR_BASE, DARK, CRACKED = range(ARENA, ARENA + 10)
CHAIN, TORCH = ARENA + 14, ARENA + 15

UPPER_TOP, LOWER_TOP = 15, 18  # rows of the ground's top tiles
ARENA_FROM, ARENA_TO = 24, 47  # columns of the arena's floor
GATE = (48, 49)                # columns of the gate
GATE_TOP = 3


def grid():
    return [[0] * W for _ in range(H)]


def flat(g):
    return [cell for row in g for cell in row]


ground = grid()
for c in range(0, ARENA_FROM):
    ground[UPPER_TOP][c] = GRASS_L if c == 0 else GRASS_R if c == ARENA_FROM - 1 else GRASS
    for r in range(UPPER_TOP + 1, H):
        ground[r][c] = DIRT_R if c == ARENA_FROM - 1 else DIRT
for c in range(ARENA_FROM, W):
    ground[LOWER_TOP][c] = GRASS
    ground[LOWER_TOP + 1][c] = DIRT

boss_floor = grid()
for c in range(ARENA_FROM, ARENA_TO + 1):
    boss_floor[UPPER_TOP][c] = FLOOR_L if c == ARENA_FROM else FLOOR
    for r in range(UPPER_TOP + 1, LOWER_TOP):
        boss_floor[r][c] = RUNE if (c - ARENA_FROM) % 6 == 3 and r == UPPER_TOP + 1 else BRICK
for c in GATE:
    for r in range(GATE_TOP, LOWER_TOP):
        if c == GATE[0]:
            boss_floor[r][c] = PILLAR_TOP if r == GATE_TOP else PILLAR_BASE if r == LOWER_TOP - 1 else PILLAR
        else:
            boss_floor[r][c] = CRACKED if r % 3 == 0 else BRICK

decor = grid()
for c in (28, 36, 44):
    decor[UPPER_TOP - 4][c] = TORCH
    for r in range(GATE_TOP, UPPER_TOP - 6):
        decor[r][c - 2] = CHAIN


def tile_layer(lid, name, g, props=None):
    layer = {"id": lid, "name": name, "type": "tilelayer", "x": 0, "y": 0, "width": W, "height": H,
             "opacity": 1, "visible": True, "data": flat(g)}
    if props:
        layer["properties"] = props
    return layer


def prop(name, value, kind="string"):
    return {"name": name, "type": kind, "value": value}


objects = []


def obj(name, prefab, x, y, props=None, w=0, h=0):
    o = {"id": len(objects) + 1, "name": name, "type": prefab, "rotation": 0, "visible": True,
         "x": x, "y": y, "width": w, "height": h}
    if w == 0 and h == 0:
        o["point"] = True
    if props:
        o["properties"] = props
    objects.append(o)
    return o["id"]


def px(world_x, world_y):
    """Tiled pixels of a world point (y up from the map's bottom)."""
    return world_x * 16, (H - world_y) * 16


def ref(oid, path=None):
    r = {"object": oid}
    if path:
        r["path"] = path
    return json.dumps(r)


obj("Main Camera", "MainCamera", *px(21, 7), [prop("MaxMin", True, "bool"),
    prop("minCameraPos", "[10, 7, -10]"), prop("maxCameraPos", "[38, 7, -10]")])
obj("Sky", "backgrounds/Sky", 0, H * 16)
obj("FarTrees", "backgrounds/FarTrees", 0, H * 16 - 11.2)
obj("NearFoliage", "backgrounds/NearFoliage", 0, H * 16 - 4.8)
obj("", "SoundManager", 0, 0)
obj("", "GameManager", 0, 0, [prop("lastCheckPoint", "[21, 6.1]")])
obj("", "HUD", 0, 0)
obj("", "ui/LevelLabel", 0, 0)
obj("", "ui/PauseMenu", 0, 0)
complete = obj("", "ui/LevelComplete", 0, 0)
obj("", "ui/YouWinText", 0, 0)
fade = obj("", "ui/WinFade", 0, 0)
obj("", "ui/FadeOverlay", 0, 0)
hero = obj("Player", "Player", *px(21, 6.02), [prop("NextLevel.Next_Level", ref(complete, "CompletePanel"))])
obj("Black", "enemies/BossExit", 0, 0, [prop("NextLevel.Next_Level", ref(complete, "CompletePanel")),
    prop("NextLevel.player", ref(hero)), prop("Winner.anim", ref(fade, "Veil"))])
obj("SnakeBoss", "enemies/SnakeBoss", *px(40, H - UPPER_TOP + 1.92),
    [prop("SnakeBoss.player", ref(hero)), prop("Head/SnakeHead.player", ref(hero))])
obj("Left wall", "Wall", -16, -48, w=16, h=(H + 3) * 16)
obj("Right wall", "Wall", W * 16, -48, w=16, h=(H + 3) * 16)
obj("Abyss", "Pit", -32, H * 16 + 16, w=(W + 4) * 16, h=32)

scene = {
    "type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
    "renderorder": "right-down", "width": W, "height": H, "tilewidth": 16, "tileheight": 16,
    "infinite": False, "nextlayerid": 5, "nextobjectid": len(objects) + 1, "backgroundcolor": "#5d7f8f",
    "tilesets": [{"firstgid": JUNGLE, "source": "../tilesets/jungle.tsj"},
                 {"firstgid": ARENA, "source": "../tilesets/arena.tsj"}],
    "layers": [
        tile_layer(1, "Decor", decor),
        tile_layer(2, "Ground", ground, [prop("collider", True, "bool"), prop("physicsLayer", "Ground"),
                                         prop("tag", "Ground")]),
        tile_layer(3, "ChaoColisaoBoss", boss_floor, [prop("collider", True, "bool"), prop("physicsLayer", "Ground"),
                                                      prop("tag", "Ground"), prop("behaviours", "TileSetDestroy")]),
        {"id": 4, "name": "Objects", "type": "objectgroup", "x": 0, "y": 0, "opacity": 1, "visible": True,
         "draworder": "topdown", "objects": objects},
    ],
}

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes", "Arena.tmj")
with open(out, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
print("wrote", os.path.normpath(out))
