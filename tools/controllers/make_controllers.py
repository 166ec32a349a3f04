#!/usr/bin/env python3
"""Writes the hero variants for the three other controllers and a small room
to try each one in:

  assets/prefabs/Player2.prefab.json, Player3.prefab.json, PlayerBackup.prefab.json
      the hero of Player.prefab.json with its `Player` swapped for the other
      controller (run again after changing the hero prefab);
  assets/scenes/Player2Test.tmj, Player3Test.tmj, PlayerBackupTest.tmj
      flat ground, a ledge, a box right in front of the hero, another box, a
      static enemy and spikes; the HUD's touch buttons call the controller's
      own operations, and a button it has none for is folded away. The
      Player3 room, whose hero has no mana, lends its mana bar to a mana
      counter that Space counts down.
"""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PREFABS = os.path.join(ROOT, "assets", "prefabs")
SCENES = os.path.join(ROOT, "assets", "scenes")

PUNCH = {"jumpForce": 730, "attackRate": 0.3, "spawnAttack": "AttackSpawn", "attackPrefab": {"prefab": "PunchWave"}}
SOUNDS = {"fxHurt": "sounds/hurt.wav", "fxJump": "sounds/jump.wav", "fxAttack": "sounds/punch.wav"}
# speed (Player2, PlayerBackup) is in units per second: the hero's 2.45 squared, about 6.
CONTROLLERS = {
    "Player2": {"speed": 6, "groundCheck": "GroundLineEnd", **PUNCH},
    "Player3": {"speedX": 2.45, "health": 3, "groundCheck": "GroundCheck", **PUNCH, **SOUNDS},
    "PlayerBackup": {"speed": 6, "health": 3, "groundCheck": "GroundCheck", **PUNCH, **SOUNDS},
}

# Touch buttons of the HUD: (on pointer down, on pointer up or None to keep).
BUTTONS = ("ButtonLeft", "ButtonRight", "ButtonJump", "ButtonPunch", "ButtonArrow")
CALLS = {
    "Player2": {"ButtonJump": (["Player/Player2.Jump"], None), "ButtonPunch": (["Player/Player2.Attack"], None)},
    "Player3": {"ButtonLeft": (["Player/Player3.WalkLeft"], ["Player/Player3.StopMoving"]),
                "ButtonRight": (["Player/Player3.WalkRight"], ["Player/Player3.StopMoving"]),
                "ButtonJump": (["Player/Player3.Jump"], ["Player/Player3.StopJump"]),
                "ButtonPunch": (["Player/Player3.Attack"], None)},
    "PlayerBackup": {},
}
LABELS = {
    "Player2": ["Player2", "hold Left Control or pad X (Fire1) to punch", "the touch jump jumps; nothing runs it"],
    "Player3": ["Player3", "arrows run, Up jumps, Down punches", "the touch jump lifts in the air too",
                "Space spends a point of the mana bar"],
    "PlayerBackup": ["PlayerBackup", "A/D, arrows or stick run; Space or pad A jumps", "hold Left Control or pad X to punch"],
}

W, H = 40, 18


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def variant(name, hero):
    p = copy.deepcopy(hero)
    # The object keeps the name "Player": the camera, the buttons and the
    # level's objects find the hero by it.
    for c in p["components"]:
        if c["type"] == "Player":
            c["type"] = name
            c["fields"] = CONTROLLERS[name]
    p["children"].append({"name": "AttackSpawn", "position": [0.6, 0.05]})
    if name == "Player2":
        p["children"].append({"name": "GroundLineEnd", "position": [0, -1.1]})  # just below the feet
    return p


def prop(n, t, v):
    return {"name": n, "type": t, "value": v}


def obj(i, name, cls, x, y, w=0, h=0, props=None):
    o = {"id": i, "name": name, "type": cls, "x": x, "y": y, "width": w, "height": h, "rotation": 0, "visible": True}
    if not w:
        o["point"] = True
    if props:
        o["properties"] = props
    return o


def room(name):
    ground, decor = [0] * (W * H), [0] * (W * H)

    def put(cells, r, c, v):
        cells[r * W + c] = v

    for c in range(W):  # the floor, its surface at y = 4
        put(ground, 14, c, 2)
        for r in range(15, H):
            put(ground, r, c, 10)
    for c, v in ((8, 33), (9, 34), (10, 34), (11, 35)):  # a ledge to jump onto
        put(ground, 10, c, v)
    for c, v in ((2, 39), (5, 40), (14, 43), (30, 44)):
        put(decor, 13, c, v)

    hud = []
    for b in BUTTONS:
        down, up = CALLS[name].get(b, ([], []))
        hud.append(prop(b + "/UIButton.onPointerDown", "string", json.dumps(down)))
        if up is not None:
            hud.append(prop(b + "/UIButton.onPointerUp", "string", json.dumps(up)))
        if b not in CALLS[name]:
            hud.append(prop(b + "/UIRect.size", "string", "[0, 0]"))
    objects = [
        obj(1, "Sky", "backgrounds/Sky", 0, 288), obj(2, "FarTrees", "backgrounds/FarTrees", 0, 276.8),
        obj(3, "NearFoliage", "backgrounds/NearFoliage", 0, 283.2),
        obj(4, "Main Camera", "MainCamera", 160, 134.4, props=[prop("MaxMin", "bool", True),
            prop("minCameraPos", "string", "[10, 5.625, -10]"), prop("maxCameraPos", "string", "[30, 12, -10]")]),
        obj(5, "", "SoundManager", 0, 288), obj(6, "", "GameManager", 0, 288, props=[prop("lastCheckPoint", "string", "[3, 5]")]),
        obj(7, "", "HUD", 0, 288, props=hud),
        obj(8, "Player", name, 48, 208),
        obj(9, "", "Box", 80, 216), obj(10, "", "Box", 272, 216),
        obj(11, "Enemy", "StaticEnemy", 448, 216.8),
        obj(12, "", "Spikes", 560, 219.2),
        *[obj(13 + i, "", "Label", 160, 126 + 10 * i, props=[prop("TextMesh.text", "string", line)])
          for i, line in enumerate(LABELS[name])],
        obj(17, "Left wall", "Wall", -16, -192, 16, 480), obj(18, "Right wall", "Wall", 640, -192, 16, 480),
        obj(19, "Abyss", "Pit", -64, 336, 768, 32),
    ]
    if name == "Player3":
        # This hero has no mana and never writes the mana bar, so the bar is
        # the counter's own: it starts full, as the bar is drawn, and every
        # press of Space takes a point off.
        objects.append(obj(20, "Mana counter", "ManaCounter", 0, 288))
    layer = {"x": 0, "y": 0, "opacity": 1, "visible": True}
    return {"type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
            "renderorder": "right-down", "width": W, "height": H, "tilewidth": 16, "tileheight": 16, "infinite": False,
            "nextlayerid": 4, "nextobjectid": max(o["id"] for o in objects) + 1, "backgroundcolor": "#7ec8e3",
            "tilesets": [{"firstgid": 1, "source": "../tilesets/jungle.tsj"}],
            "layers": [
                {"id": 1, "name": "Decor", "type": "tilelayer", "width": W, "height": H, **layer, "data": decor},
                {"id": 2, "name": "Ground", "type": "tilelayer", "width": W, "height": H, **layer, "data": ground,
                 "properties": [prop("collider", "bool", True), prop("physicsLayer", "string", "Ground"),
                                prop("tag", "string", "Ground")]},
                {"id": 3, "name": "Objects", "type": "objectgroup", **layer, "draworder": "topdown", "objects": objects}]}


def main():
    with open(os.path.join(PREFABS, "Player.prefab.json")) as f:
        hero = json.load(f)
    for name in CONTROLLERS:
        write(os.path.join(PREFABS, name + ".prefab.json"), variant(name, hero))
        write(os.path.join(SCENES, name + "Test.tmj"), room(name))


if __name__ == "__main__":
    main()
