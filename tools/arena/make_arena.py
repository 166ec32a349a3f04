#!/usr/bin/env python3
"""Writes assets/scenes/Level11.tmj, the last level: the way to the snake
boss and its arena.

The hero crosses the canopy from the far left: first the snake king's
court (a sentry that gives chase, two guard snakes on steps, coral snakes
standing either side of rising spikes, a snake that chases off a shelf), a
checkpoint, then rising spikes, a pit and a diving toucan, a checkpoint,
falling boughs over a wide gap, a monkey walking a ledge between two pits
(shot from out of its reach); then a ledge guarded by a snake, a wide gap,
a toucan beyond it, a climb to a chasing snake's shelf, and the last
stretch with potions and a checkpoint. The arena's stone floor and its
cracked gate are one tile layer, "ChaoColisaoBoss": when the boss dies they
give way, the hero drops to the lower floor, and the camera's box opens to
the right, up to world x 100, as the boss's death sets it. That is why the
map starts left of world x 0 (its layers are shifted by ORIGIN tiles): the
arena keeps its place and the way to it still has room.

  python3 tools/arena/make_arena.py              writes the map
  python3 tools/arena/make_arena.py --check DIR  writes it into DIR and fails when the
                                                 committed map differs from it
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "levels"))
import kit  # noqa: E402  (the looks and their ground tiles)

NAME = "Level11"
LOOK = kit.LOOKS["dusk"]
ORIGIN = 293         # world x of the map's left edge is -ORIGIN
W, H = ORIGIN + 112, 20
GROUND_GIDS, ARENA = 1, 57  # first gids of the two tilesets
FLOOR, FLOOR_L, FLOOR_R, BRICK, RUNE, PILLAR_TOP, PILLAR, PILLAR_BASE, DARK, CRACKED = range(ARENA, ARENA + 10)
CHAIN, TORCH = ARENA + 14, ARENA + 15
TILES = LOOK["tiles"]
PIT_TOP, PIT, THORNS = (GROUND_GIDS + TILES[part] for part in ("pit_top", "pit", "thorns"))
BUSH, FLOWERS, TUFT, MUSHROOM, SKULL, ROCK = (GROUND_GIDS + TILES["decor"][c] for c in "bftmkr")

UPPER, LOWER = 5, 2          # world y of the way's surface and of the floor under the arena
ARENA_FROM, ARENA_TO = 24, 47  # world columns of the arena's floor
GATE = (48, 49)                # world columns of the gate
GATE_TOP = 17                  # world y of the gate's top


def col(x):
    """Map column of world x."""
    return int(x) + ORIGIN


def row(y):
    """Map row whose top edge is at world y."""
    return H - int(y)


# The way to the arena, left to right: (first world x, last world x + 1, surface y).
# Columns in none of these are gaps.
WAY = [
    (-293, -266, UPPER),  # the start and the sentry
    (-263, -243, UPPER),
    (-243, -235, UPPER + 2),  # the first guard's step
    (-235, -229, UPPER + 4),  # the second guard's step
    (-229, -221, UPPER),
    (-218, -194, UPPER),  # the checkpoint, the coral snakes and the rising spikes between them
    (-190, -182, UPPER + 3),  # the court's chaser on its shelf
    (-182, -152, UPPER),  # the second checkpoint and the rising spikes
    (-149, -131, UPPER),  # past the first pit: the toucan, the checkpoint
    (-110, -100, UPPER),  # past the falling boughs
    (-98, -88, UPPER),    # the monkey's ledge
    (-86, -58, UPPER),
    (-55, -50, UPPER),
    (-50, -44, UPPER + 2),  # the snake's ledge
    (-44, -40, UPPER),
    (-35, -28, UPPER),   # past the toucan's gap
    (-28, -8, UPPER + 3),   # the chasing snake's shelf
    (-8, ARENA_FROM, UPPER),
]

solid = [[False] * W for _ in range(H)]
for first, last, top in WAY:
    for x in range(first, last):
        for r in range(row(top), H):
            solid[r][col(x)] = True
for x in range(ARENA_FROM, W - ORIGIN):  # the floor under the arena and beyond the gate
    for r in range(row(LOWER), H):
        solid[r][col(x)] = True


def grid():
    return [[0] * W for _ in range(H)]


def ground_tile(c, r):
    def filled(cc, rr):
        return rr >= H or cc < 0 or cc >= W or (rr >= 0 and solid[rr][cc])
    mask = (kit.TOP if not filled(c, r - 1) else 0) | (kit.LEFT if not filled(c - 1, r) else 0) | \
           (kit.RIGHT if not filled(c + 1, r) else 0)
    return GROUND_GIDS + TILES["ground"][mask]


ground = grid()
for r in range(H):
    for c in range(W):
        if solid[r][c]:
            ground[r][c] = ground_tile(c, r)

# Gaps: a dark shaft with thorns at the bottom, deadly from a tile under the lower rim.
decor = grid()
gaps = []
bottom = H - 1
c = 0
while c < col(ARENA_FROM):
    if not solid[bottom][c]:
        first = c
        while not solid[bottom][c]:
            c += 1
        gaps.append((first, c - 1))
    c += 1
for first, last in gaps:
    rim = max(r for r in range(H) if solid[r][first - 1] and not solid[r - 1][first - 1])
    rim = max(rim, max(r for r in range(H) if solid[r][last + 1] and not solid[r - 1][last + 1]))
    for cc in range(first, last + 1):
        ground[bottom][cc] = THORNS
        for r in range(rim, bottom):
            decor[r][cc] = PIT_TOP if r == rim else PIT

boss_floor = grid()
for x in range(ARENA_FROM, ARENA_TO + 1):
    boss_floor[row(UPPER)][col(x)] = FLOOR_L if x == ARENA_FROM else FLOOR
    for r in range(row(UPPER) + 1, row(LOWER)):
        boss_floor[r][col(x)] = RUNE if (x - ARENA_FROM) % 6 == 3 and r == row(UPPER) + 1 else BRICK
for x in GATE:
    for r in range(row(GATE_TOP), row(LOWER)):
        if x == GATE[0]:
            boss_floor[r][col(x)] = PILLAR_TOP if r == row(GATE_TOP) else PILLAR_BASE if r == row(LOWER) - 1 else PILLAR
        else:
            boss_floor[r][col(x)] = CRACKED if r % 3 == 0 else BRICK
for x in (28, 36, 44):
    decor[row(UPPER + 4)][col(x)] = TORCH
    for r in range(row(GATE_TOP), row(UPPER + 6)):
        decor[r][col(x - 2)] = CHAIN

# Plants and bones along the way, on the surface.
for x, tile in ((-292, BUSH), (-277, TUFT), (-268, BUSH), (-251, FLOWERS), (-226, TUFT), (-216, SKULL), (-196, MUSHROOM), (-185, ROCK),
                (-176, TUFT), (-168, BUSH), (-141, TUFT), (-109, FLOWERS), (-95, ROCK), (-78, MUSHROOM), (-70, BUSH), (-64, FLOWERS), (-53, TUFT), (-43, MUSHROOM), (-33, BUSH), (-24, TUFT),
                (-15, FLOWERS), (-12, ROCK), (-5, BUSH), (4, SKULL), (12, TUFT), (20, SKULL),
                (60, BUSH), (72, FLOWERS), (86, TUFT), (98, BUSH)):
    top = next(r for r in range(H) if solid[r][col(x)])
    decor[top - 1][col(x)] = tile


def tile_layer(lid, name, g, props=None):
    layer = {"id": lid, "name": name, "type": "tilelayer", "x": 0, "y": 0, "width": W, "height": H,
             "offsetx": -ORIGIN * 16, "opacity": 1, "visible": True, "data": [cell for line in g for cell in line]}
    if props:
        layer["properties"] = props
    return layer


def prop(name, value, kind="string"):
    return {"name": name, "type": kind, "value": value}


objects = []


def obj(name, prefab, x, y, props=None, w=0, h=0):
    """Places a prefab with its origin at world (x, y); a size (w, h) in world units makes it a
    rectangle centred there."""
    o = {"id": len(objects) + 1, "name": name, "type": prefab, "rotation": 0, "visible": True,
         "x": round((x - w / 2 + ORIGIN) * 16, 3), "y": round((H - y - h / 2) * 16, 3),
         "width": w * 16, "height": h * 16}
    if w == 0 and h == 0:
        o["point"] = True
    if props:
        o["properties"] = props
    objects.append(o)
    return o["id"]


def ref(oid, path=None):
    r = {"object": oid}
    if path:
        r["path"] = path
    return json.dumps(r)


def coins(x, y, n):
    for i in range(n):
        obj("", "Coin", x + i, y + 0.8)


def sign(x, y, text):
    obj("", "TextSign", x, y + 2.8, [prop("TextMesh.text", text)])


# A checkpoint stands where the hero stands: the hero comes back at its origin.
HERO_STANDS = 0.98
START = (-289.5, UPPER + HERO_STANDS)
obj("Main Camera", "MainCamera", -156.5, 7, [prop("CameraView.background", LOOK["sky"]), prop("MaxMin", True, "bool"),
    prop("minCameraPos", "[-280.5, 7, -10]"), prop("maxCameraPos", "[38, 8, -10]")])
for prefab, y in LOOK["backgrounds"]:
    obj(prefab.split("/")[-1], prefab, -ORIGIN, y)
obj("", "SoundManager", 0, 0, [prop("Music/AudioChannel.clip", "music/boss.wav")])  # the boss's own tune
obj("", "GameManager", 0, 0, [prop("lastCheckPoint", json.dumps(list(START)))])
obj("", "HUD", 0, 0)
obj("", "ui/LevelLabel", 0, 0)
obj("", "ui/PauseMenu", 0, 0)
# The boss's death starts the closing fade to the win text, and the
# level-complete panel comes a second later: here it is drawn over the dark
# veil, under the win text, and offers a new run from the first level (coins
# and upgrades kept) or the level select.
complete = obj("", "ui/LevelComplete", 0, 0, [
    prop("Canvas.sortingOrder", 35, "int"),
    prop("CompletePanel/UIImage.color", "[0, 0, 0, 0]"),
    prop("CompletePanel/Board/UIRect.anchoredPosition", "[0, -96]"),
    prop("CompletePanel/Board/Next/Label/UIText.text", "Play again"),
    prop("CompletePanel/Board/Next/UIButton.onClick", json.dumps(
        [{"object": "", "method": "NextLevel1"}, {"object": "CompletePanel", "method": "FadeMe"}]))])
obj("", "ui/YouWinText", 0, 0, [prop("YouWinText/UIRect.anchoredPosition", "[0, 210]")])
fade = obj("", "ui/WinFade", 0, 0)
obj("", "ui/FadeOverlay", 0, 0)
hero = obj("Player", "Player", *START, [prop("NextLevel.Next_Level", ref(complete, "CompletePanel"))])
obj("RespawnGlow", "effects/RespawnGlow", *START)  # the column of light the hero comes in with
obj("Black", "enemies/BossExit", 0, 0, [prop("NextLevel.Next_Level", ref(complete, "CompletePanel")),
    prop("NextLevel.player", ref(hero)), prop("Winner.anim", ref(fade, "Veil"))])

# The way: first what the game has taught, quicker. The throwers and fliers
# start moving with the level, so the monkey walks a short ledge between two
# pits: wherever it has got to, the hero can shoot it from out of its reach
# (it throws within 7, an arrow flies 12).
sign(-283.5, UPPER, "The snake king waits at the end")
coins(-279.5, UPPER, 3)
# The king's court: his own kind, each met as the game first taught it and
# now two at a time or mixed with a trap. The guards patrol a step each, one
# above the other: the hero punches its way up. A sentry that gives chase
# comes first, before a pit.
obj("Sentry", "enemies/SnakeLVL2", -270, UPPER + 0.52)
coins(-255.5, UPPER, 3)
sign(-248.5, UPPER, "His guards hold the steps: punch them off")
obj("Guard 1", "enemies/Snake", -239, UPPER + 2 + 0.52)
obj("Guard 2", "enemies/Snake", -232, UPPER + 4 + 0.52)
coins(-233, UPPER + 6, 3)  # over the second step, for a jump from its top
coins(-226.5, UPPER, 2)
obj("", "CheckPoint", -215.5, UPPER + HERO_STANDS)
sign(-212.5, UPPER, "Coral snakes stand fast: punch through")
obj("Coral 1", "enemies/SnakeUpDown", -206.5, UPPER + 1.02)
obj("", "SpikesUpDown", -202.5, UPPER + 0.5)
obj("Coral 2", "enemies/SnakeUpDown", -197.5, UPPER + 1.02)
obj("Court chaser", "enemies/SnakeLVL2", -184, UPPER + 3 + 0.52)
coins(-187.5, UPPER + 3, 2)
obj("", "PotionHP", -224.5, UPPER + 0.6)  # after the guards
obj("", "PotionHP", -176.5, UPPER + 0.6)
obj("", "CheckPoint", -165.5, UPPER + HERO_STANDS)
obj("", "SpikesUpDown", -155.5, UPPER + 0.5)
coins(-152.5, UPPER + 5, 3)
coins(-148.5, UPPER, 4)
obj("First toucan", "enemies/Tucano", -142.5, UPPER + 3)
obj("", "PotionMP", -139.5, UPPER + 0.6)
obj("", "CheckPoint", -138.5, UPPER + HERO_STANDS)
sign(-135.5, UPPER, "Boughs give way: keep going")
for x in (-129, -122.4, -115.8):  # a jump apart, level with the ground either side
    obj("", "FallingPlatform", x, UPPER - 0.28, [prop("fallDelay", 0.8, "float")])
    coins(x, UPPER + 1, 1)
sign(-107.5, UPPER, "Shoot the monkey from afar")
coins(-100.5, UPPER + 3, 4)
obj("Monkey", "enemies/Monkey", -93.5, UPPER + 0.67, [prop("player", hero, "object")])
coins(-88.5, UPPER + 3, 4)
coins(-82.5, UPPER, 4)
coins(-64, UPPER, 4)
coins(-57.5, UPPER + 2.5, 2)
obj("Guard snake", "enemies/Snake", -46, UPPER + 2 + 0.52)
coins(-49.5, UPPER + 2, 3)
sign(-41, UPPER, "Jump twice over the gap")
obj("Toucan", "enemies/Tucano", -28, UPPER + 5)  # out of its dive range (6) from the checkpoint below it
coins(-38.5, UPPER + 3.5, 3)
obj("", "CheckPoint", -33.5, UPPER + HERO_STANDS)
coins(-31, UPPER, 2)
obj("Chaser", "enemies/SnakeLVL2", -14, UPPER + 3 + 0.52)
coins(-25, UPPER + 3, 4)
coins(-19, UPPER + 3, 4)
coins(-5, UPPER, 3)
obj("", "PotionHP", 6, UPPER + 0.6)
obj("", "PotionMP", 8, UPPER + 0.6)
coins(11, UPPER, 4)
obj("", "CheckPoint", 17.5, UPPER + HERO_STANDS)
sign(20, UPPER, "Punch or shoot its body")

# The arena.
obj("SnakeBoss", "enemies/SnakeBoss", 40, UPPER + 1.92, [prop("HpBar.health", 12, "int"),
    prop("SnakeBoss.player", ref(hero)), prop("Head/SnakeHead.player", ref(hero))])
# Beyond the gate, what the boss kept.
coins(56, LOWER, 5)
coins(70, LOWER, 5)
coins(84, LOWER, 5)

obj("Left wall", "Wall", -ORIGIN - 0.5, H / 2, w=1, h=H + 12)
obj("Right wall", "Wall", W - ORIGIN + 0.5, H / 2, w=1, h=H + 12)
for first, last in gaps:
    rim = min(top for x0, x1, top in WAY if x1 == first - ORIGIN or x0 == last + 1 - ORIGIN)
    obj("Pit", "Pit", (first + last + 1) / 2 - ORIGIN, rim / 2, w=last - first + 1, h=rim - 2)
obj("Abyss", "Pit", W / 2 - ORIGIN, -2, w=W + 8, h=2)

def punches(x, n):
    """Stand at x and punch n times, one punch every 0.35 s: a coral snake,
    which stands its ground, is punched from close by."""
    steps = []
    for k in range(n):
        steps += [("punch", x + k * 0.001), ("wait", x + k * 0.001, 0.35)]
    return steps


# The bot's way: (action, world x, seconds, until).
BOT = [
    ("punch", -274.5, 6.0, "Sentry"),
    ("jump", -267.2),                     # the pit
    ("jump", -245.2),                     # up the first step
    ("punch", -241.5, 8.0, "Guard 1"),
    ("jump", -236.4),                     # up the second
    ("punch", -233.5, 8.0, "Guard 2"),
    ("jump", -221.5),                     # the gap
    *punches(-207.8, 8),                  # the first coral snake
    ("jump", -205.3),                     # over the rising spikes
    *punches(-198.8, 8),                  # the second
    ("double jump", -195.0),              # over the gap onto the chaser's shelf
    ("punch", -188.5, 6.0, "Court chaser"),
    ("jump", -158.3),                     # over the rising spikes
    ("jump", -153.2),                     # the pit
    ("punch", -148.0, 8.0, "First toucan"),
    ("jump", -135.0), ("jump", -128.4), ("jump", -121.8), ("jump", -115.2),  # bough to bough
    # Three arrows as the monkey comes near on its ledge, then over its two pits.
    ("shoot", -104.0), ("wait", -103.85, 0.8), ("shoot", -103.55), ("wait", -103.4, 0.8),
    ("shoot", -103.1), ("wait", -102.95, 0.8), ("wait", -102.8, 3.0, "Monkey"),
    ("jump", -100.7), ("jump", -88.7),
    ("jump", -59.5),
    ("jump", -52.2),
    ("punch", -48.5, 8.0, "Guard snake"),
    ("double jump", -41.0),
    ("punch", -32.0, 6.0, "Toucan"),
    ("double jump", -30.5),
    ("punch", -18.0, 6.0, "Chaser"),
    ("punch", 36.2, 40.0, "SnakeBoss"),
    ("wait", 36.2, 2.0),
]
path = []
for n, (action, x, *rest) in enumerate(BOT, start=len(objects) + 1):
    props = [prop("action", action)]
    if rest:
        props.append(prop("seconds", rest[0], "float"))
    if len(rest) > 1:
        props.append(prop("until", rest[1]))
    path.append({"id": n, "name": action, "type": "BotWaypoint", "rotation": 0, "visible": True,
                 "x": round((x + ORIGIN) * 16, 3), "y": (H - UPPER) * 16, "width": 0, "height": 0, "point": True,
                 "properties": props})

scene = {
    "type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
    "renderorder": "right-down", "width": W, "height": H, "tilewidth": 16, "tileheight": 16,
    "infinite": False, "nextlayerid": 6, "nextobjectid": len(objects) + len(path) + 1,
    "backgroundcolor": LOOK["sky"],
    "tilesets": [{"firstgid": GROUND_GIDS, "source": f"../tilesets/{LOOK['tileset']}.tsj"},
                 {"firstgid": ARENA, "source": "../tilesets/arena.tsj"}],
    "layers": [
        tile_layer(1, "Decor", decor),
        tile_layer(2, "Ground", ground, [prop("collider", True, "bool"), prop("physicsLayer", "Ground"),
                                         prop("tag", "Ground")]),
        tile_layer(3, "ChaoColisaoBoss", boss_floor, [prop("collider", True, "bool"), prop("physicsLayer", "Ground"),
                                                      prop("tag", "Ground"), prop("behaviours", "TileSetDestroy")]),
        {"id": 4, "name": "Objects", "type": "objectgroup", "x": 0, "y": 0, "offsetx": -ORIGIN * 16, "opacity": 1,
         "visible": True, "draworder": "topdown", "objects": objects},
        {"id": 5, "name": "BotPath", "type": "objectgroup", "x": 0, "y": 0, "offsetx": -ORIGIN * 16, "opacity": 1,
         "visible": False, "draworder": "index", "objects": path},
    ],
}


def main(argv):
    check = argv[1] if len(argv) == 2 and argv[0] == "--check" else None
    if argv and not check:
        raise SystemExit("usage: make_arena.py [--check DIR]")
    folder = check or os.path.join(ROOT, "assets", "scenes")
    os.makedirs(folder, exist_ok=True)
    out = os.path.join(folder, NAME + ".tmj")
    with open(out, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    if not check:
        print("wrote", os.path.relpath(out, ROOT))
        return 0
    committed = os.path.join(ROOT, "assets", "scenes", NAME + ".tmj")
    with open(committed) as a, open(out) as b:
        if a.read() != b.read():
            print(f"assets/scenes/{NAME}.tmj differs from a fresh run of tools/arena/make_arena.py: "
                  "run it and commit the map", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
