#!/usr/bin/env python3
"""Adds the shooters and fliers to assets/scenes/Bestiary.tmj: a stretch of
ground to the right of the ground enemies, cut into bays by short posts, one
enemy of each class in its own bay. Run once on a Bestiary without them (it
refuses to add them twice): python3 tools/demo/bestiary_ranged.py
"""
import json
import os

path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes", "Bestiary.tmj")
scene = json.load(open(path))
objects = next(l for l in scene["layers"] if l["type"] == "objectgroup")["objects"]
if any(o.get("type") == "enemies/Monkey" for o in objects):
    raise SystemExit("the Bestiary has its shooters already")

W, H = scene["width"], scene["height"]
ADD = 108
TOP = 16                    # row of the ground's top tiles
POSTS = range(W + 8, W + ADD - 10, 14)
GRASS, GRASS_R, DIRT, DIRT_R, POST_L, POST_R, POST_FILL_L, POST_FILL_R = 2, 3, 10, 11, 1, 3, 9, 11

for layer in scene["layers"]:
    if layer["type"] != "tilelayer":
        continue
    rows = [layer["data"][r * W:(r + 1) * W] + [0] * ADD for r in range(H)]
    if layer["name"] == "Ground":
        for r in range(TOP, H):
            rows[r][W - 1] = GRASS if r == TOP else DIRT  # the old right edge goes on
            for c in range(W, W + ADD):
                end = c == W + ADD - 1
                rows[r][c] = (GRASS_R if end else GRASS) if r == TOP else (DIRT_R if end else DIRT)
        for c in POSTS:
            rows[TOP - 2][c], rows[TOP - 2][c + 1] = POST_L, POST_R
            rows[TOP - 1][c], rows[TOP - 1][c + 1] = POST_FILL_L, POST_FILL_R
            rows[TOP][c], rows[TOP][c + 1] = DIRT, DIRT
    layer["data"] = [g for row in rows for g in row]
    layer["width"] = W + ADD
scene["width"] = W + ADD

ground_y = H - TOP  # world y of the ground's top
hero = next(o["id"] for o in objects if o.get("name") == "Player")
bays = [c + 7 for c in POSTS]  # the middle of each bay, right of its post
placed = [  # class, bay, height of its origin above the ground, links the hero
    ("Monkey", 0, 0.67, True), ("PortPirate", 1, 0.92, True), ("MonkeyWhite", 2, 0.67, True),
    ("ProjectParabole", 3, 0.0, False), ("Tucano", 4, 3.0, False), ("Ghost", 5, 2.5, True),
    ("DragonEnemy", 6, 0.72, False),
]
next_id = scene["nextobjectid"]
for cls, bay, lift, links in placed:
    o = {"id": next_id, "name": cls, "type": "enemies/" + cls, "x": bays[bay] * 16,
         "y": round((H - ground_y - lift) * 16, 2), "width": 0, "height": 0, "rotation": 0, "visible": True,
         "point": True}
    if links:
        o["properties"] = [{"name": "player", "type": "object", "value": hero}]
    objects.append(o)
    next_id += 1
scene["nextobjectid"] = next_id

for o in objects:
    if o.get("name") == "Main Camera":
        for p in o["properties"]:
            if p["name"] == "maxCameraPos":
                p["value"] = "[%d, 14, -10]" % (W + ADD - 10)
    if o.get("name") == "Right wall":
        o["x"] = (W + ADD) * 16
    if o.get("name") == "Abyss":
        o["width"] += ADD * 16

with open(path, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
print("added", len(placed), "enemies to", os.path.normpath(path))
