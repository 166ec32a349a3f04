"""Tests of the level kit: tiling, placing, furniture and the errors a level
designer sees. Run: python3 -m unittest -v test_kit (in tools/levels)."""
import json
import os
import unittest

import kit

# A ledge on the floor, a two-wide pit, a thin floor, a coin beside the ledge.
def small():
    lv = kit.Level("Level03")
    lv.map("""
        ...........==..
        @.###o.........
        ######..######>
        ######..#######
        ######..#######
    """)
    return lv


def layer(tmj, name):
    return next(l for l in tmj["layers"] if l["name"] == name)


def tile(tmj, name, col, row):
    """Tile id (in the tileset) at a map cell, None for an empty cell."""
    l = layer(tmj, name)
    gid = l["data"][row * l["width"] + col]
    return None if gid == 0 else gid - 1


def objects(tmj, prefab):
    return [o for o in layer(tmj, "Objects")["objects"] if o["type"] == prefab]


def world(tmj, o):
    return o["x"] / 16, tmj["height"] - o["y"] / 16


class Tiling(unittest.TestCase):
    def setUp(self):
        lv = small()
        lv.furnish()
        self.tmj = lv.build()

    def test_ground_tiles_follow_their_open_sides(self):
        g = kit.JUNGLE_TILES["ground"]
        cases = [
            ((0, 2), kit.TOP),                       # floor under the hero's start
            ((2, 1), kit.TOP | kit.LEFT),            # the ledge's left end
            ((4, 1), kit.TOP | kit.RIGHT),           # its right end
            ((5, 2), kit.TOP | kit.RIGHT),           # floor edge at the pit
            ((8, 2), kit.TOP | kit.LEFT),            # the far rim
            ((14, 3), kit.TOP),                      # under the end marker, at the map's right edge
        ]
        for (col, row), mask in cases:
            with self.subTest(cell=(col, row)):
                self.assertEqual(tile(self.tmj, "Ground", col, row), g[mask])
        # Buried cells are plain dirt in one of its looks, never an edge tile.
        self.assertIn(tile(self.tmj, "Ground", 2, 3), kit.JUNGLE_TILES["dirt"])
        # The cell under the ledge's end, with air up-left of it, gets the inner corner.
        self.assertEqual(tile(self.tmj, "Ground", 2, 2), g[kit.INNER_TL])

    def test_thin_floor_is_its_own_drop_layer_of_planks(self):
        left, mid, right = kit.JUNGLE_TILES["planks"]
        self.assertEqual([tile(self.tmj, "DropFloor", c, 0) for c in (11, 12)], [left, right])
        props = {p["name"]: p["value"] for p in layer(self.tmj, "DropFloor")["properties"]}
        self.assertEqual(props["behaviours"], "ChaoColisao2")
        self.assertIsNone(tile(self.tmj, "Ground", 11, 0))

    def test_a_pit_gets_thorns_a_shaft_and_a_kill_zone_in_sight(self):
        t = kit.JUNGLE_TILES
        self.assertEqual([tile(self.tmj, "Ground", c, 4) for c in (6, 7)], [t["thorns"]] * 2)
        self.assertEqual(tile(self.tmj, "Decor", 6, 2), t["pit_top"])
        self.assertEqual(tile(self.tmj, "Decor", 6, 3), t["pit"])
        pits = [o for o in objects(self.tmj, "Pit") if o["name"] == "Pit"]
        self.assertEqual(len(pits), 1)
        x, y = world(self.tmj, pits[0])
        # Covers both columns, from the thorns up to a tile under the rims (surface 3).
        self.assertEqual((x, pits[0]["width"] / 16), (6, 2))
        self.assertEqual((y, pits[0]["height"] / 16), (2, 1))


class Joining(unittest.TestCase):
    def test_parts_are_set_side_by_side_each_filled_to_its_widest_row(self):
        self.assertEqual(kit.join("""
            @.
            ###
        """, """
            ..>
            #
        """), "@....>\n####..")


class Placing(unittest.TestCase):
    def test_objects_stand_on_the_ground(self):
        lv = small()
        snake = lv.put("enemies/Snake", 1.5, 3)
        lv.furnish()
        tmj = lv.build()
        coin = objects(tmj, "Coin")[0]
        self.assertEqual(world(tmj, coin), (5.5, 3.8))  # 0.8 above the floor beside the ledge
        placed = next(o for o in layer(tmj, "Objects")["objects"] if o["id"] == snake)
        # The snake's body box reaches half a unit under its origin.
        self.assertAlmostEqual(world(tmj, placed)[1], 3.52)
        hero = objects(tmj, "Player")[0]
        self.assertAlmostEqual(world(tmj, hero)[1], 3.98)
        manager = objects(tmj, "GameManager")[0]
        self.assertEqual(json.loads(manager["properties"][0]["value"]), [0.5, 3.98])

    def test_furniture_ties_the_hero_to_the_complete_panel_and_the_next_level(self):
        for name, method in (("Level03", "NextLevel4"), ("Level11", "SelectLevel")):
            with self.subTest(level=name):
                lv = kit.Level(name)
                lv.map("@..>\n####")
                lv.furnish()
                tmj = lv.build()
                panel = objects(tmj, "ui/LevelComplete")[0]
                self.assertEqual(json.loads(panel["properties"][0]["value"])[0]["method"], method)
                hero = objects(tmj, "Player")[0]
                self.assertEqual(json.loads(hero["properties"][0]["value"]),
                                 {"object": panel["id"], "path": "CompletePanel"})
                for prefab in ("MainCamera", "SoundManager", "HUD", "ui/LevelLabel", "ui/PauseMenu",
                               "ui/YouWinText", "ui/WinFade", "ui/FadeOverlay", "TriggerLevel",
                               "backgrounds/Sky"):
                    self.assertEqual(len(objects(tmj, prefab)), 1, prefab)

    def test_camera_box_keeps_the_view_inside_the_map(self):
        lv = kit.Level("Level02")
        lv.map("\n".join(["." * 60] * 19 + ["@" + "." * 58 + ">", "#" * 60]))
        lv.furnish()
        props = {p["name"]: json.loads(p["value"]) for p in objects(lv.build(), "MainCamera")[0]["properties"]
                 if p["type"] == "string"}
        self.assertEqual(props["minCameraPos"], [12.5, 5.625, -10])
        self.assertEqual(props["maxCameraPos"], [47.5, 21 - 6, -10])

    def test_bot_path_is_a_hidden_layer_in_order(self):
        lv = small()
        lv.furnish()
        lv.bot(("jump", 1.5), ("double jump", 5, 0.25), ("punch", 8, 6, "Guard"), ("run", 14.5))
        path = layer(lv.build(), "BotPath")
        self.assertFalse(path["visible"])
        self.assertEqual([o["name"] for o in path["objects"]], ["jump", "double jump", "punch", "run"])
        self.assertEqual(path["objects"][1]["properties"][1], {"name": "seconds", "type": "float", "value": 0.25})
        self.assertEqual(path["objects"][2]["properties"][2], {"name": "until", "type": "string", "value": "Guard"})


def music(tmj):
    """The loop the level's music channel plays."""
    props = objects(tmj, "SoundManager")[0]["properties"]
    return next(p["value"] for p in props if p["name"] == "Music/AudioChannel.clip")


class Looks(unittest.TestCase):
    def test_each_look_names_art_that_exists_and_tiles_that_collide_as_their_part(self):
        assets = os.path.join(kit.ROOT, "assets")
        for name, look in kit.LOOKS.items():
            with self.subTest(look=name):
                with open(os.path.join(assets, "tilesets", look["tileset"] + ".tsj")) as f:
                    tsj = json.load(f)
                flags = {t["id"]: {p["name"] for p in t.get("properties", []) if p["value"]} for t in tsj["tiles"]}
                t = look["tiles"]
                solid = list(t["ground"].values()) + t["dirt"] + [t["hidden_wall"], t["thorns"]]
                for tid in solid:
                    self.assertEqual(flags.get(tid), {"solid"}, f"tile {tid}")
                for tid in t["planks"]:
                    self.assertEqual(flags.get(tid), {"oneWay"}, f"tile {tid}")
                for tid in [t["pit_top"], t["pit"]] + list(t["decor"].values()):
                    self.assertFalse(flags.get(tid), f"tile {tid}")
                for prefab, _ in look["backgrounds"]:
                    self.assertTrue(os.path.isfile(kit._prefab_file(prefab)), prefab)
                self.assertTrue(os.path.isfile(os.path.join(assets, look["music"])), look["music"])

    def test_the_look_word_picks_tileset_backgrounds_and_music(self):
        for name, look in kit.LOOKS.items():
            with self.subTest(look=name):
                lv = kit.Level("Level03", look=name)
                lv.map("@..>\n####")
                lv.furnish()
                tmj = lv.build()
                self.assertEqual(tmj["tilesets"][0]["source"], f"../tilesets/{look['tileset']}.tsj")
                placed = {o["type"] for o in layer(tmj, "Objects")["objects"]}
                self.assertTrue({p for p, _ in look["backgrounds"]} <= placed)
                self.assertEqual(music(tmj), look["music"])

    def test_a_level_may_play_a_loop_of_its_own(self):
        lv = kit.Level("Level11", look="dusk", music="music/boss.wav")
        lv.map("@..>\n####")
        lv.furnish()
        self.assertEqual(music(lv.build()), "music/boss.wav")
        with self.assertRaisesRegex(kit.LevelError, r'Level11: no music "music/bos.wav"'):
            kit.Level("Level11", music="music/bos.wav")


class Errors(unittest.TestCase):
    def test_bad_descriptions_are_named(self):
        def unknown_char(lv):
            lv.map("@.Q>\n####")

        def off_map(lv):
            lv.map("@..>\n####")
            lv.put("Coin", 9, 1)

        def no_start(lv):
            lv.map("...>\n####")
            lv.furnish()

        def no_end(lv):
            lv.map("@...\n####")
            lv.furnish()

        def bad_action(lv):
            lv.map("@..>\n####")
            lv.bot(("fly", 2))

        def taken_char(lv):
            lv.map("@..>\n####", legend={"o": "Coin"})

        cases = [
            (unknown_char, "Level05: row 1, column 3: unknown map character 'Q'"),
            (off_map, "Level05: Coin at (9, 1.8) is off the map (4 x 2 tiles)"),
            (no_start, "Level05: the map has no hero start '@'"),
            (no_end, "Level05: the map has no end marker '>'"),
            (bad_action, "Level05: bot step 1: unknown action \"fly\""),
            (lambda lv: (lv.map("@..>\n####"), lv.bot(("jump", 2, 1, "Guard"))),
             "Level05: bot step 1: \"until\" goes with a punch, shoot or wait of some seconds"),
            (taken_char, "Level05: legend character 'o' is one the kit already uses"),
            (lambda lv: lv.put("enemies/Snek", 1, 1), "Level05: draw the map before placing objects"),
        ]
        for make, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(kit.LevelError) as caught:
                    make(kit.Level("Level05"))
                self.assertIn(message, str(caught.exception))
        with self.assertRaisesRegex(kit.LevelError, "map part 2 has 1 rows, the first has 2"):
            kit.join("@.\n##", ".>")
        with self.assertRaisesRegex(kit.LevelError, 'unknown look "moon"'):
            kit.Level("Level05", look="moon")
        with self.assertRaisesRegex(kit.LevelError, 'unknown prefab "enemies/Snek"'):
            lv = kit.Level("Level05")
            lv.map("@..>\n####")
            lv.put("enemies/Snek", 1, 1)


if __name__ == "__main__":
    unittest.main()
