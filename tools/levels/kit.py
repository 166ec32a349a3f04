"""The level kit: turns a readable level description into a Tiled map.

A level script (tools/levels/levelNN.py) makes a `Level`, draws its ground as
an ASCII map, places objects by map character or by coordinates, calls
`furnish()` for what every level needs, draws the bot's path with `bot()`,
and returns the level from `build()`. `make_levels.py` runs every script and
writes assets/scenes/<Name>.tmj. tools/levels/README.md is the guide.

Coordinates given to the kit are world units (one tile is one unit), x to the
right from the map's left edge and y up from the map's bottom, as the game
counts them. Map rows are written top row first.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TILE_PX = 16


class LevelError(Exception):
    """A level description the kit cannot turn into a map; the text names the level and the fault."""


# Sides of a ground cell that face open air, for picking its tile.
TOP, LEFT, RIGHT, BOTTOM = 1, 2, 4, 8
INNER_TL, INNER_TR, INNER_BL, INNER_BR = 16, 32, 64, 128

# Tile ids (inside the tileset) of the parts a look must provide.
JUNGLE_TILES = {
    # Grass-topped ground, by the sides that face open air.
    "ground": {
        TOP | LEFT: 0, TOP: 1, TOP | RIGHT: 2, TOP | LEFT | RIGHT: 3,
        TOP | LEFT | BOTTOM: 4, TOP | BOTTOM: 5, TOP | RIGHT | BOTTOM: 6, TOP | LEFT | RIGHT | BOTTOM: 7,
        LEFT: 8, 0: 9, RIGHT: 10, LEFT | RIGHT: 11, INNER_TL: 12, INNER_TR: 13,
        BOTTOM | LEFT: 16, BOTTOM: 17, BOTTOM | RIGHT: 18, LEFT | RIGHT | BOTTOM: 19,
        INNER_BL: 20, INNER_BR: 21,
    },
    # Plain buried dirt comes in a few looks; the kit picks by place, so a
    # map comes out the same on every run.
    "dirt": [9, 9, 9, 14, 9, 9, 9, 15, 9, 9, 9, 9, 23, 9, 9, 9, 9, 22],
    "planks": (32, 33, 34),  # left end, middle, right end of a thin floor
    "hidden_wall": 36,
    "pit_top": 48,  # the shaft of a pit, fading in below the ground's edge
    "pit": 49,
    "thorns": 50,  # the bed of thorns at a pit's bottom
    "decor": {
        "b": 38,  # bush
        "f": 39,  # flowers
        "v": 40,  # hanging vine
        "l": 41,  # hanging leaves
        "t": 42,  # grass tuft
        "m": 43,  # mushroom
        "a": 44,  # wooden arrow sign
        "k": 45,  # skull
        "r": 46,  # rock
        "g": 47,  # fallen log
    },
}

# What each look gives a level: its tileset (assets/tilesets/<name>.tsj),
# which tile plays which part, its parallax backgrounds (prefab and the world
# y of its bottom edge), its music and the colour behind everything (the map's,
# and the camera's where no background is drawn). Adding a look is one more
# entry here.
LOOKS = {
    "jungle": {
        "tileset": "jungle",
        "tiles": JUNGLE_TILES,
        "backgrounds": [("backgrounds/Sky", 0.0), ("backgrounds/FarTrees", 0.7), ("backgrounds/NearFoliage", 0.3)],
        "music": "music/level.wav",
        "sky": "#7ec8e3",
    },
    # The other looks' tilesets keep every part at the jungle's id (the art
    # generator refuses one that does not): in the ruins the mushroom is an
    # urn and the log a fallen column drum; at dusk the mushroom glows.
    "ruins": {
        "tileset": "ruins",
        "tiles": JUNGLE_TILES,
        "backgrounds": [("backgrounds/RuinsSky", 0.0), ("backgrounds/RuinsFar", 0.7), ("backgrounds/RuinsNear", 0.3)],
        "music": "music/ruins.wav",
        "sky": "#6c8ca4",
    },
    "dusk": {
        "tileset": "dusk",
        "tiles": JUNGLE_TILES,
        "backgrounds": [("backgrounds/DuskSky", 0.0), ("backgrounds/DuskFar", 0.7), ("backgrounds/DuskNear", 0.3)],
        "music": "music/dusk.wav",
        "sky": "#2e265e",
    },
}

# Map characters the kit knows in every level. A level adds its own objects
# with `legend=` (any character not listed here).
GROUND = "#"       # solid ground, tiled by its neighbours
LEDGE = "-"        # a plank ledge: jumped onto from below, stood on, not dropped through
DROP_FLOOR = "="   # a thin floor the hero drops through with the down key
HIDDEN_WALL = "+"  # a wall that fades when the hero walks into it
EMPTY = " ."
HERO = "@"         # where the hero starts (also the first restart point)
COIN = "o"
CHECKPOINT = "!"
END = ">"          # the end marker that finishes the level

# How high above the ground an object placed by character stands, in world
# units from the surface to the object's origin. Objects with a solid
# collider stand on its lowest edge by themselves (read from the prefab);
# these are the ones with only triggers, or whose art wants some air.
STANDING = {
    "Coin": 0.8,
    "PotionHP": 0.6,
    "PotionMP": 0.6,
    "PotionAxe": 0.6,
    "KeyDrop": 0.6,
    "TextSign": 2.8,
    "GuideSign": 2.8,
    "KeyHint": 2.2,
    "Label": 2.8,
    "Spikes": 0.3,
    "SpikesUpDown": 0.5,
    "SpikesAuto": 0.5,
    "TriggerTrap": 0.5,
    "enemies/SnakeUpDown": 1.02,
    "enemies/Capivara": 0.62,
}
# A hair of air under a solid body, so it does not start inside the ground.
CLEARANCE = 0.02


def _rows(text):
    """The rows of a drawn map or map part: blank lines around it dropped, the common indent taken off."""
    lines = text.split("\n")
    while lines and not lines[0].strip():
        lines.pop(0)
    while lines and not lines[-1].strip():
        lines.pop()
    if not lines:
        return []
    indent = min(len(l) - len(l.lstrip(" ")) for l in lines if l.strip())
    return [l[indent:].rstrip() for l in lines]


def join(*parts):
    """One map from parts drawn side by side (each as tall as the first, left to right), so a long
    level reads as a few screens of map, each with its own comment."""
    joined = None
    for n, part in enumerate(parts, start=1):
        rows = _rows(part)
        if joined is None:
            joined = [""] * len(rows)
        if len(rows) != len(joined):
            raise LevelError(f"map part {n} has {len(rows)} rows, the first has {len(joined)}")
        width = max(len(r) for r in rows)
        joined = [a + b.ljust(width, ".") for a, b in zip(joined, rows)]
    return "\n".join(joined or [])


def _prefab_file(prefab):
    return os.path.join(ROOT, "assets", "prefabs", prefab + ".prefab.json")


def _lowest_solid(node, y=0.0):
    """The lowest edge of the non-trigger colliders of a prefab node and its children, or None."""
    best = None
    for comp in node.get("components", []):
        fields = comp.get("fields", {})
        if fields.get("isTrigger"):
            continue
        off = fields.get("offset", [0, 0])[1]
        if comp["type"] in ("BoxCollider", "CapsuleCollider"):
            edge = y + off - fields.get("size", [1, 1])[1] / 2
        elif comp["type"] == "CircleCollider":
            edge = y + off - fields.get("radius", 0.5)
        else:
            continue
        best = edge if best is None else min(best, edge)
    for child in node.get("children", []):
        pos = child.get("position") or [0, 0]
        edge = _lowest_solid(child, y + pos[1])
        if edge is not None:
            best = edge if best is None else min(best, edge)
    return best


def standing_height(prefab):
    """How far above the ground the origin of `prefab` goes when placed by map character."""
    if prefab in STANDING:
        return STANDING[prefab]
    if prefab == "CheckPoint":
        # The hero restarts at the checkpoint's own position, so it stands at
        # the hero's height (its flag's picture reaches down to the ground).
        return standing_height("Player")
    path = _prefab_file(prefab)
    if not os.path.isfile(path):
        raise LevelError(f"unknown prefab \"{prefab}\" (no {os.path.relpath(path, ROOT)})")
    with open(path) as f:
        lowest = _lowest_solid(json.load(f))
    return 0.0 if lowest is None else round(-lowest + CLEARANCE, 3)


class Ref:
    """A reference to another placed object (optionally a child of it, by path), as a property value."""

    def __init__(self, oid, path=None):
        self.oid, self.path = oid, path


class Thing:
    """What a legend character places: a prefab, with a name, properties and an offset from where
    the character stands (dx, dy in world units, added to the standing height)."""

    def __init__(self, prefab, name="", dx=0.0, dy=0.0, **props):
        self.prefab, self.name, self.dx, self.dy, self.props = prefab, name, dx, dy, props


def sign(text, dy=0.0):
    """A legend entry: words that fade in while the hero is near."""
    return Thing("TextSign", dy=dy, **{"TextMesh.text": text})


# The keys the game's actions start on, whose pictures a map shows in the editor.
DEFAULT_KEYS = {"Move left": "left", "Move right": "right", "Jump": "space", "Punch": "leftcontrol",
                "Shoot": "up", "Drop down": "down"}


def key_hint(action, dy=0.0):
    """A legend entry: the picture of the control that does an action ("Jump", "Punch", "Shoot",
    "Drop down", "Move left", "Move right") on the player's device: the key as mapped, the pad's
    button or the touch button."""
    return Thing("KeyHint", dy=dy, **{"SpriteRenderer.sprite": f"sprites/ui.json#key_{DEFAULT_KEYS[action]}",
                                      "ControlPicture.action": action})


class Colour:
    """A colour property ("#RRGGBB"), stored as Tiled stores colours ("#AARRGGBB", opaque)."""

    def __init__(self, rgb):
        self.rgb = rgb


def _prop(name, value):
    if isinstance(value, Colour):
        return {"name": name, "type": "color", "value": "#ff" + value.rgb.lstrip("#").lower()}
    if isinstance(value, Ref):
        if value.path is None:
            return {"name": name, "type": "object", "value": value.oid}
        return {"name": name, "type": "string", "value": json.dumps({"object": value.oid, "path": value.path})}
    if isinstance(value, bool):
        return {"name": name, "type": "bool", "value": value}
    if isinstance(value, int):
        return {"name": name, "type": "int", "value": value}
    if isinstance(value, float):
        return {"name": name, "type": "float", "value": value}
    if isinstance(value, (list, tuple)):
        return {"name": name, "type": "string", "value": json.dumps(list(value))}
    if isinstance(value, str):
        return {"name": name, "type": "string", "value": value}
    raise LevelError(f"property \"{name}\": cannot store a {type(value).__name__}")


def _num(v):
    """Pixels as Tiled writes them: whole numbers without a fraction, the rest to 1/1000."""
    v = round(v, 3)
    return int(v) if v == int(v) else v


class Level:
    def __init__(self, name, look="jungle", music=None):
        """`music` is a loop of the level's own in place of its look's (e.g. "music/boss.wav")."""
        if look not in LOOKS:
            raise LevelError(f"{name}: unknown look \"{look}\" (known: {', '.join(sorted(LOOKS))})")
        if music is not None and not os.path.isfile(os.path.join(ROOT, "assets", music)):
            raise LevelError(f"{name}: no music \"{music}\" (no assets/{music})")
        self.name, self.look = name, LOOKS[look]
        self.music = music or self.look["music"]
        self.width = self.height = 0
        self.rows = []
        self.objects = []
        self.path = []
        self.start = None
        self.end = None
        self.checkpoints = []
        self.hero = None
        self._complete = None
        self._furnished = False

    # ---- the map -------------------------------------------------------
    def map(self, text, legend=None):
        """Draws the level from an ASCII map (top row first) and places the objects its characters
        name. Rows may be indented alike; trailing blanks count as air. `legend` maps further
        characters to a prefab name or a `Thing`."""
        lines = _rows(text)
        if not lines:
            raise LevelError(f"{self.name}: the map is empty")
        self.height = len(lines)
        self.width = max(len(l) for l in lines)
        self.rows = [l.ljust(self.width, ".") for l in lines]
        legend = dict(legend or {})
        for ch in legend:
            if len(ch) != 1 or ch in GROUND + LEDGE + DROP_FLOOR + HIDDEN_WALL + EMPTY + HERO + COIN + CHECKPOINT + END \
                    or ch in self.look["tiles"]["decor"]:
                raise LevelError(f"{self.name}: legend character {ch!r} is one the kit already uses")
        for r, line in enumerate(self.rows):
            for c, ch in enumerate(line):
                x, y = c + 0.5, self.height - r - 1
                if ch in GROUND + LEDGE + DROP_FLOOR + HIDDEN_WALL + EMPTY or ch in self.look["tiles"]["decor"]:
                    continue
                if ch == HERO:
                    if self.start:
                        raise LevelError(f"{self.name}: row {r + 1}, column {c + 1}: a second hero start '@'")
                    self.start = (x, y + standing_height("Player"))
                elif ch == COIN:
                    self.put("Coin", x, y)
                elif ch == CHECKPOINT:
                    self.checkpoints.append(self.put("CheckPoint", x, y))
                elif ch == END:
                    self.end = (x, y)
                elif ch in legend:
                    thing = legend[ch]
                    if isinstance(thing, str):
                        thing = Thing(thing)
                    self.put(thing.prefab, x + thing.dx, y, name=thing.name, dy=thing.dy, **thing.props)
                else:
                    known = "".join(sorted(set(GROUND + LEDGE + DROP_FLOOR + HIDDEN_WALL + HERO + COIN + CHECKPOINT
                                               + END + "".join(self.look["tiles"]["decor"]) + "".join(legend))))
                    raise LevelError(f"{self.name}: row {r + 1}, column {c + 1}: unknown map character {ch!r} "
                                     f"(known: {known!r}, '.' or ' ' for air; a level adds its own with legend=)")

    def cell(self, col, row):
        if 0 <= row < self.height and 0 <= col < self.width:
            return self.rows[row][col]
        return None

    def surface(self, x):
        """World y of the highest ground or ledge top in the column of x (0 when the column is open)."""
        col = int(x)
        for row in range(self.height):
            if self.cell(col, row) in (GROUND, LEDGE, DROP_FLOOR):
                return self.height - row
        return 0

    # ---- objects -------------------------------------------------------
    def put(self, prefab, x, y, name="", dy=0.0, stand=True, size=None, **props):
        """Places `prefab` at world (x, y). With `stand` (the default) y is the ground it stands on and
        the prefab's standing height is added; `size` (w, h) makes it a rectangle centred on (x, y),
        which sizes its box collider. Properties set the prefab's fields (a `Ref` links to another
        object). Returns the object's id, for references."""
        self._need_map()
        if stand and size is None:
            y += standing_height(prefab)
        y += dy
        w, h = size or (0, 0)
        inside = -1 <= x <= self.width + 1 and -4 <= y <= self.height + 4
        if not inside and prefab not in ("Pit", "Wall"):
            raise LevelError(f"{self.name}: {prefab} at ({x:g}, {y:g}) is off the map "
                             f"({self.width} x {self.height} tiles)")
        oid = len(self.objects) + 1
        o = {"id": oid, "name": name, "type": prefab, "rotation": 0, "visible": True,
             "x": _num((x - w / 2) * TILE_PX), "y": _num((self.height - y - h / 2) * TILE_PX),
             "width": _num(w * TILE_PX), "height": _num(h * TILE_PX)}
        if not size:
            o["point"] = True
        if props:
            o["properties"] = [_prop(k, v) for k, v in props.items()]
        self.objects.append(o)
        return oid

    def _need_map(self):
        if not self.rows:
            raise LevelError(f"{self.name}: draw the map before placing objects")

    # ---- furniture -----------------------------------------------------
    def furnish(self, next_level=None, camera_top=None, end=True):
        """Places what every level needs: backgrounds, camera and its box, sound, game manager, HUD,
        level label, pause and level-complete panels, fades, the hero at '@' and the glow it comes in with, the end marker at '>',
        walls at both sides, a kill zone in each pit and one under the whole map. `next_level` is the
        scene the complete panel's Next button opens (default: the level numbered one more, or the
        level select after Level11); `camera_top` caps how high the camera goes (default: the map's
        top); `end=False` leaves out the end marker (a boss level ends by its boss)."""
        self._need_map()
        if not self.start:
            raise LevelError(f"{self.name}: the map has no hero start '@'")
        if end and not self.end:
            raise LevelError(f"{self.name}: the map has no end marker '>'")
        if self._furnished:
            raise LevelError(f"{self.name}: furnish() called twice")
        self._furnished = True
        for prefab, y in self.look["backgrounds"]:
            self.put(prefab, 0, y, name=prefab.split("/")[-1], stand=False)
        # The camera shows 11.25 units of height; wide screens see up to 12.5 units either side, so its
        # box keeps every screen inside the map.
        half_w, half_h = 12.5, 5.625
        top = self.height if camera_top is None else camera_top
        lo_x, hi_x = half_w, max(half_w, self.width - half_w)
        if self.width < 2 * half_w:
            lo_x = hi_x = self.width / 2
        lo_y, hi_y = half_h, max(half_h, top - half_h - 0.375)
        cam_x = min(max(self.start[0], lo_x), hi_x)
        cam_y = min(max(self.start[1] + 2, lo_y), hi_y)
        # Wherever no background is drawn (above the sky in an overview) the camera shows the look's sky.
        self.put("MainCamera", cam_x, cam_y, name="Main Camera", stand=False, MaxMin=True,
                 minCameraPos=[lo_x, lo_y, -10], maxCameraPos=[hi_x, hi_y, -10],
                 **{"CameraView.background": Colour(self.look["sky"])})
        self.put("SoundManager", 0, 0, stand=False, **{"Music/AudioChannel.clip": self.music})
        self.put("GameManager", 0, 0, stand=False, lastCheckPoint=[self.start[0], self.start[1]])
        self.put("HUD", 0, 0, stand=False)
        self.put("ui/LevelLabel", 0, 0, stand=False)
        self.put("ui/PauseMenu", 0, 0, stand=False)
        self._complete = self.put("ui/LevelComplete", 0, 0, stand=False, **{
            "CompletePanel/Board/Next/UIButton.onClick": json.dumps(self._next_buttons(next_level))})
        self.put("ui/YouWinText", 0, 0, stand=False)
        self.put("ui/WinFade", 0, 0, stand=False)
        self.put("ui/FadeOverlay", 0, 0, stand=False)
        self.hero = self.put("Player", self.start[0], self.start[1], name="Player", stand=False, **{
            "NextLevel.Next_Level": Ref(self._complete, "CompletePanel")})
        # The hero comes into the level (and back after a fall) in a column of light.
        self.put("effects/RespawnGlow", self.start[0], self.start[1], name="RespawnGlow", stand=False)
        if end:
            self.put("TriggerLevel", *self.end, name="TriggerLevel")
        wall_h = self.height + 12
        self.put("Wall", -0.5, self.height / 2, name="Left wall", size=(1, wall_h))
        self.put("Wall", self.width + 0.5, self.height / 2, name="Right wall", size=(1, wall_h))
        for first, last in self._pits():
            # From just above the thorns to a tile under the lower rim: the fall ends in sight.
            top = max(2, min(self._rim(first - 1), self._rim(last + 1)) - 1)
            self.put("Pit", (first + last + 1) / 2, (1 + top) / 2, name="Pit", size=(last - first + 1, top - 1))
        self.put("Pit", self.width / 2, -2, name="Abyss", size=(self.width + 8, 2))

    def _next_buttons(self, next_level):
        if next_level is None:
            number = int(self.name[5:]) + 1 if self.name.startswith("Level") and self.name[5:].isdigit() else None
            next_level = f"Level{number:02d}" if number and number <= 11 else "SelectLevel"
        if next_level == "SelectLevel":
            method = "SelectLevel"
        elif next_level.startswith("Level") and next_level[5:].isdigit():
            method = f"NextLevel{int(next_level[5:])}"
        else:
            raise LevelError(f"{self.name}: the complete panel can only go on to a level or \"SelectLevel\", "
                             f"not \"{next_level}\"")
        return [{"object": "", "method": method}, {"object": "CompletePanel", "method": "FadeMe"}]

    def _pits(self):
        """Runs of columns whose bottom row is open: the hero falls there, and dies in sight."""
        runs, first = [], None
        bottom = self.height - 1
        for col in range(self.width + 1):
            open_ = col < self.width and self.cell(col, bottom) not in (GROUND, HIDDEN_WALL)
            if open_ and first is None:
                first = col
            elif not open_ and first is not None:
                runs.append((first, col - 1))
                first = None
        return runs

    def _rim(self, col):
        """Surface height of the ground beside a pit (a pit at the map's edge has the map's top there)."""
        if col < 0 or col >= self.width:
            return self.height
        return self.surface(col + 0.5)

    # ---- the bot's path ------------------------------------------------
    def bot(self, *steps):
        """The path the level bot follows, in order: (action, x), (action, x, seconds) or
        (action, x, seconds, until). Actions: "run", "jump", "double jump", "drop", "punch", "shoot",
        "wait"; `until` names an object whose end stops a punch, shoot or wait early. End it past the
        end marker."""
        self._need_map()
        actions = {"run", "jump", "double jump", "drop", "punch", "shoot", "wait"}
        for n, step in enumerate(steps, start=len(self.path) + 1):
            if not isinstance(step, tuple) or len(step) not in (2, 3, 4):
                raise LevelError(f"{self.name}: bot step {n}: write (action, x), (action, x, seconds) or "
                                 f"(action, x, seconds, until), not {step!r}")
            action, x = step[0], step[1]
            if action not in actions:
                raise LevelError(f"{self.name}: bot step {n}: unknown action \"{action}\" "
                                 f"(known: {', '.join(sorted(actions))})")
            if not 0 <= x <= self.width:
                raise LevelError(f"{self.name}: bot step {n} at x = {x:g} is off the map ({self.width} tiles wide)")
            if len(step) == 4 and (action not in ("punch", "shoot", "wait") or not step[2] > 0):
                raise LevelError(f"{self.name}: bot step {n}: \"until\" goes with a punch, shoot or wait "
                                 f"of some seconds, not {step!r}")
            self.path.append(step)

    # ---- the map file --------------------------------------------------
    def build(self):
        """The finished Tiled map as a JSON-ready dict."""
        self._need_map()
        if not self._furnished:
            raise LevelError(f"{self.name}: call furnish() before build()")
        tiles = self.look["tiles"]
        ground, decor, ledges, drop, hidden = (self._grid() for _ in range(5))
        solid = {GROUND}
        for r, line in enumerate(self.rows):
            for c, ch in enumerate(line):
                if ch == GROUND:
                    ground[r][c] = self._ground_tile(c, r, solid)
                elif ch in (LEDGE, DROP_FLOOR):
                    target = ledges if ch == LEDGE else drop
                    left, right = self.cell(c - 1, r) == ch, self.cell(c + 1, r) == ch
                    target[r][c] = tiles["planks"][1 if left and right else 2 if left else 0 if right else 1]
                elif ch == HIDDEN_WALL:
                    hidden[r][c] = tiles["hidden_wall"]
                elif ch in tiles["decor"]:
                    decor[r][c] = tiles["decor"][ch]
        for first, last in self._pits():
            bottom = self.height - 1
            for c in range(first, last + 1):
                ground[bottom][c] = tiles["thorns"]
                # The shaft darkens from just under the lower of the pit's two rims.
                rim = self.height - min(self._rim(first - 1), self._rim(last + 1))
                for r in range(rim, bottom):
                    if self.cell(c, r) in EMPTY and decor[r][c] is None:
                        decor[r][c] = tiles["pit_top"] if r == rim else tiles["pit"]
        firstgid = 1
        layers = [self._tile_layer(1, "Decor", decor, [])]
        ground_props = [_prop("collider", True), _prop("physicsLayer", "Ground"), _prop("tag", "Ground")]
        layers.append(self._tile_layer(2, "Ground", ground, ground_props))
        lid = 3
        if _used(ledges):
            layers.append(self._tile_layer(lid, "Ledges", ledges, ground_props))
            lid += 1
        if _used(drop):
            layers.append(self._tile_layer(lid, "DropFloor", drop, [
                _prop("collider", True), _prop("physicsLayer", "Ground"), _prop("behaviours", "ChaoColisao2")]))
            lid += 1
        if _used(hidden):
            layers.append(self._tile_layer(lid, "HiddenWall", hidden, [
                _prop("collider", True), _prop("isTrigger", True), _prop("behaviours", "FadeHideWall")]))
            lid += 1
        layers.append({"id": lid, "name": "Objects", "type": "objectgroup", "x": 0, "y": 0, "opacity": 1,
                       "visible": True, "draworder": "topdown", "objects": self.objects})
        lid += 1
        next_id = len(self.objects) + 1
        waypoints = []
        for action, x, *rest in self.path:
            props = [_prop("action", action)]
            if rest:
                props.append(_prop("seconds", float(rest[0])))
            if len(rest) > 1:
                props.append(_prop("until", rest[1]))
            waypoints.append({"id": next_id, "name": action, "type": "BotWaypoint", "rotation": 0, "visible": True,
                              "x": _num(x * TILE_PX), "y": _num((self.height - self.surface(x)) * TILE_PX),
                              "width": 0, "height": 0, "point": True, "properties": props})
            next_id += 1
        if waypoints:
            layers.append({"id": lid, "name": "BotPath", "type": "objectgroup", "x": 0, "y": 0, "opacity": 1,
                           "visible": False, "draworder": "index", "objects": waypoints})
            lid += 1
        return {
            "type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
            "renderorder": "right-down", "width": self.width, "height": self.height,
            "tilewidth": TILE_PX, "tileheight": TILE_PX, "infinite": False,
            "nextlayerid": lid, "nextobjectid": next_id, "backgroundcolor": self.look["sky"],
            "tilesets": [{"firstgid": firstgid, "source": f"../tilesets/{self.look['tileset']}.tsj"}],
            "layers": layers,
        }

    def _grid(self):
        return [[None] * self.width for _ in range(self.height)]

    def _tile_layer(self, lid, name, grid, props):
        layer = {"id": lid, "name": name, "type": "tilelayer", "x": 0, "y": 0, "width": self.width,
                 "height": self.height, "opacity": 1, "visible": True,
                 "data": [0 if tile is None else tile + 1 for row in grid for tile in row]}
        if props:
            layer["properties"] = props
        return layer

    def _ground_tile(self, c, r, solid):
        """The tile for the ground cell (c, r) from which of its sides face air. The map's own edges
        count as ground, so the level runs on past the screen."""
        def filled(cc, rr):
            if rr >= self.height or cc < 0 or cc >= self.width:
                return True
            if rr < 0:
                return False
            return self.cell(cc, rr) in solid

        mask = 0
        if not filled(c, r - 1):
            mask |= TOP
        if not filled(c - 1, r):
            mask |= LEFT
        if not filled(c + 1, r):
            mask |= RIGHT
        if not filled(c, r + 1):
            mask |= BOTTOM
        if mask == 0:
            if not filled(c - 1, r - 1):
                mask = INNER_TL
            elif not filled(c + 1, r - 1):
                mask = INNER_TR
            elif not filled(c - 1, r + 1):
                mask = INNER_BL
            elif not filled(c + 1, r + 1):
                mask = INNER_BR
        table = self.look["tiles"]["ground"]
        if mask == 0:
            dirt = self.look["tiles"]["dirt"]
            return dirt[(c * 7 + r * 13) % len(dirt)]
        if mask not in table:  # a look without this shape uses the plainer one
            mask &= TOP | LEFT | RIGHT | BOTTOM
        return table.get(mask, table[0])


def _used(grid):
    return any(tile is not None for row in grid for tile in row)


def dumps(tmj):
    """The map as JSON text, its tile data one map row a line, so a change to a map reads as a
    change to its rows."""
    rows = {}
    for layer in tmj["layers"]:
        if layer["type"] == "tilelayer":
            key = f"@rows{len(rows)}@"
            data, w = layer["data"], layer["width"]
            rows[key] = ",\n   ".join(",".join(str(t) for t in data[i:i + w]) for i in range(0, len(data), w))
            layer["data"] = key
    text = json.dumps(tmj, indent=1)
    for key, body in rows.items():
        text = text.replace(f'"{key}"', "[\n   " + body + "\n  ]")
    return text + "\n"


def write(level, folder):
    """Writes the level's map as <folder>/<Name>.tmj."""
    path = os.path.join(folder, level.name + ".tmj")
    with open(path, "w") as f:
        f.write(dumps(level.build()))
    return path
