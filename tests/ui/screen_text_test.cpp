// Every text of every screen as drawn on a small phone, a small window, a
// desktop window and a large phone: big enough to read, on its board (inside
// the wooden frame) or on the screen, clear of the other texts and of the
// buttons it does not label.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "support/level_engine.h"
#include "ui/options_menu.h"
#include "ui/pause_menu.h"

using namespace canopy;
using namespace canopy::game;

namespace {

// The smallest a line of text may be drawn and still be read on a phone;
// on a screen under 360 pixels high, smaller in proportion (the layouts of
// a 360-pixel screen, shrunk).
float readable(int screenHeight) { return 16 * std::min(1.0f, static_cast<float>(screenHeight) / 360); }

// The panel art is 192x128 with a frame 8 pixels wide all round; a board
// stretches it, frame and all, to its own size.
ScreenRect face(const ScreenRect& board) {
    const float dx = board.w * 8 / 192, dy = board.h * 8 / 128;
    return {board.x + dx, board.y + dy, board.w - 2 * dx, board.h - 2 * dy};
}

// Half a pixel of slack for the rounding of centred text.
bool inside(const ScreenRect& r, const ScreenRect& in) {
    return r.x >= in.x - 0.5f && r.y >= in.y - 0.5f && r.x + r.w <= in.x + in.w + 0.5f && r.y + r.h <= in.y + in.h + 0.5f;
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool below(const GameObject* o, const GameObject* above) {
    for (const GameObject* p = o; p; p = p->parent())
        if (p == above) return true;
    return false;
}

std::string path(const GameObject* o) {
    std::string p = o->name;
    for (const GameObject* q = o->parent(); q; q = q->parent()) p = q->name + "/" + p;
    return p;
}

struct Screen {
    int w, h;
};
constexpr Screen kScreens[] = {{568, 320}, {640, 360}, {800, 360}, {800, 450}, {1280, 720}, {2400, 1080}};

// Lays out and draws `scene` at each screen size, after `open` brought up
// whatever panels it shows, and checks every text drawn; `preferences` is
// the stored progress the game starts with.
void checkTexts(const std::string& scene, const std::string& what, const std::function<void(test::LevelEngine&)>& open,
                const std::string& preferences = "") {
    for (const Screen s : kScreens) {
        const std::string at = what + " at " + std::to_string(s.w) + "x" + std::to_string(s.h) + ": ";
        test::LevelEngine w(preferences);
        Renderer& renderer = *w.engine.subsystem<Renderer>();
        renderer.settings().offscreenWidth = s.w;
        renderer.settings().offscreenHeight = s.h;
        renderer.setDrawEveryFrame(true);
        ASSERT_TRUE(w.load(scene)) << at;
        w.step();  // the first frame drawn gives the layout the screen's size
        renderer.setDrawEveryFrame(false);
        w.stepSeconds(2);  // past the scene's opening fade
        open(w);
        w.step();
        renderer.setDrawEveryFrame(true);
        w.step();
        const std::vector<UINode> nodes = w.engine.subsystem<UISystem>()->layout(w.engine.scene);
        // Widgets go on the picture, between the bars a screen of another shape leaves.
        ScreenRect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
        for (const UINode& n : nodes)
            if (n.object->getComponent<Canvas>()) screen = n.rect;
        ASSERT_FALSE(renderer.drawnTexts().empty()) << at;
        // A panel over the whole screen (the options, the pause panel) hides
        // what was drawn before it.
        size_t cover = 0;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const UIImage* image = nodes[i].object->getComponent<UIImage>();
            if (image && image->enabled() && !image->sprite && nodes[i].alpha * image->color.a >= 0.5f &&
                inside(screen, nodes[i].rect))
                cover = i;
        }
        auto order = [&](const GameObject* o) {
            for (size_t i = 0; i < nodes.size(); ++i)
                if (nodes[i].object == o) return i;
            return size_t{0};
        };
        // A text waiting under a button that hides it whole (the shop's "All
        // bought" under its offer) is not seen.
        auto hidden = [&](const DrawnText& t) {
            if (order(t.object) < cover) return true;
            for (const UINode& n : nodes)
                if (n.object->getComponent<UIButton>() && n.alpha > 0 && order(n.object) > order(t.object) &&
                    !below(t.object, n.object) && inside(t.box, n.rect))
                    return true;
            return false;
        };
        for (const DrawnText& t : renderer.drawnTexts()) {
            if (hidden(t)) continue;
            std::string words = t.object->getComponent<UIText>()->text;
            if (words.size() > 24) words = words.substr(0, 24) + "...";
            const std::string name = at + path(t.object) + " \"" + words + "\"";
            EXPECT_GE(t.pixelHeight, std::lround(readable(s.h))) << name << " is too small to read";
            // Drawn as tall too: a pixel font goes by whole multiples of its glyphs.
            EXPECT_GE(t.box.h, std::lround(readable(s.h))) << name << " is drawn too small to read";
            // Lines it needs beyond its own rectangle would crowd the next row.
            EXPECT_LE(t.box.h, nodes[order(t.object)].rect.h + 1) << name << " is taller than its place";
            const UINode* board = nullptr;
            for (const UINode& n : nodes)
                if (n.object->name == "Board" && below(t.object, n.object)) board = &n;
            if (board) {
                EXPECT_TRUE(inside(t.box, face(board->rect))) << name << " reaches over its board's frame";
            } else {
                EXPECT_TRUE(inside(t.box, screen)) << name << " leaves the screen";
            }
            for (const DrawnText& other : renderer.drawnTexts()) {
                // A shadow is the same words again, just behind them.
                if (&other == &t || hidden(other) ||
                    other.object->getComponent<UIText>()->text == t.object->getComponent<UIText>()->text)
                    continue;
                EXPECT_FALSE(overlap(t.box, other.box)) << name << " runs into " << path(other.object);
            }
            for (const UINode& n : nodes) {
                const UIButton* b = n.object->getComponent<UIButton>();
                if (!b || n.alpha <= 0 || below(t.object, n.object) || order(n.object) < cover) continue;
                EXPECT_FALSE(overlap(t.box, n.rect)) << name << " lies over the button " << path(n.object);
            }
        }
    }
}

void nothing(test::LevelEngine&) {}

}  // namespace

TEST(ScreenText, TheMenusTextsAreReadableAndInPlaceOnEveryScreen) {
    checkTexts("Menu", "main menu", nothing);
    checkTexts("SelectLevel", "level select", nothing);
    // Every level finished, each with its best time and stars.
    std::string records = "canopy-preferences 1\nlevel\t12\n";
    for (int n = 1; n <= 11; ++n) {
        const std::string level = (n < 10 ? "Level0" : "Level") + std::to_string(n);
        records += "BestTime." + level + "\t" + std::to_string(59990 + 61000 * n) + "\nStars." + level + "\t7\n";
    }
    checkTexts("SelectLevel", "level select with every level finished", nothing, records);
    checkTexts("Shop", "shop", nothing);
    checkTexts("Menu", "options", [](test::LevelEngine& w) { w.engine.scene.findObjectOfType<OptionsMenu>(true)->Open(); });
    checkTexts("Menu", "options, controls page", [](test::LevelEngine& w) {
        OptionsMenu& options = *w.engine.scene.findObjectOfType<OptionsMenu>(true);
        options.Open();
        options.ShowControls();
    });
}

TEST(ScreenText, ALevelsTextsAreReadableAndInPlaceOnEveryScreen) {
    checkTexts("Level01", "level", nothing);
    checkTexts("Level01", "pause panel", [](test::LevelEngine& w) { w.engine.scene.findObjectOfType<PauseMenu>(true)->Pause(); });
    checkTexts("Level01", "level complete", [](test::LevelEngine& w) {
        GameObject* root = w.engine.scene.find("LevelComplete");
        GameObject* panel = root ? root->findChild("CompletePanel") : nullptr;
        ASSERT_NE(panel, nullptr);
        panel->setActive(true);
        // The widest figures a run shows: near ten minutes, hundreds of coins.
        for (auto [line, words] : {std::pair{"Time", "Time 9:59.99"}, {"Best", "Best 9:59.99"},
                                   {"Coins", "Coins 526/526"}, {"Deaths", "Deaths 99"}})
            panel->findChild(std::string("Board/Stats/") + line)->getComponent<UIText>()->text = words;
    });
}
