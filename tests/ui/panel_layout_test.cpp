// The boards of a level's pause, level-complete and options panels, laid out
// as a player's screen shows them: every button and text on the board's
// face, inside its wooden frame, and no button over another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/level_engine.h"
#include "ui/options_menu.h"
#include "ui/pause_menu.h"

using namespace canopy;
using namespace canopy::game;

namespace {

// The panel art is 192x128 with a frame 8 pixels wide all round; a board
// stretches it, frame and all, to its own size.
ScreenRect face(const ScreenRect& board) {
    const float dx = board.w * 8 / 192, dy = board.h * 8 / 128;
    return {board.x + dx, board.y + dy, board.w - 2 * dx, board.h - 2 * dy};
}

bool inside(const ScreenRect& r, const ScreenRect& in) {
    return r.x >= in.x && r.y >= in.y && r.x + r.w <= in.x + in.w && r.y + r.h <= in.y + in.h;
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool below(const GameObject* o, const GameObject* board) {
    for (const GameObject* p = o->parent(); p; p = p->parent())
        if (p == board) return true;
    return false;
}

// Checks every drawn board of the panels at a wide, a small and a phone's screen.
void checkBoards(const Scene& scene, const std::string& what) {
    const Vec2 screens[] = {{1280, 720}, {800, 360}, {2400, 1080}};
    for (const Vec2 screen : screens) {
        const std::string at = " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
        const auto nodes = layoutCanvases(scene, screen, {0, 0, screen.x, screen.y});
        int boards = 0;
        for (const UINode& board : nodes) {
            if (board.object->name != "Board") continue;
            ++boards;
            const std::string panel = board.object->parent()->name;
            std::vector<const UINode*> buttons;
            for (const UINode& n : nodes) {
                if (!below(n.object, board.object)) continue;
                const bool button = n.object->getComponent<UIButton>() != nullptr;
                if (!button && !n.object->getComponent<UIText>()) continue;
                EXPECT_TRUE(inside(n.rect, face(board.rect)))
                    << what << ": " << panel << "/" << n.object->name << " reaches over the frame" << at;
                if (button) buttons.push_back(&n);
            }
            for (size_t i = 0; i < buttons.size(); ++i)
                for (size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(overlap(buttons[i]->rect, buttons[j]->rect))
                        << what << ": " << panel << "/" << buttons[i]->object->name << " over "
                        << buttons[j]->object->name << at;
        }
        EXPECT_GE(boards, 2) << what << ": boards drawn" << at;
    }
}

}  // namespace

TEST(PanelLayout, EveryButtonAndTextOfAPanelSitsOnItsBoardInsideTheFrame) {
    canopy::test::LevelEngine w;
    ASSERT_TRUE(w.load("Level01"));
    w.step(2);
    w.engine.scene.findObjectOfType<PauseMenu>(true)->Pause();
    GameObject* completeRoot = w.engine.scene.find("LevelComplete");
    GameObject* complete = completeRoot ? completeRoot->findChild("CompletePanel") : nullptr;
    ASSERT_NE(complete, nullptr);
    complete->setActive(true);
    w.step();
    checkBoards(w.engine.scene, "pause and level complete");

    // The options screen over them shows one page at a time.
    OptionsMenu& options = *w.engine.scene.findObjectOfType<OptionsMenu>(true);
    options.Open();
    w.step();
    checkBoards(w.engine.scene, "options");
    options.ShowControls();
    w.step();
    checkBoards(w.engine.scene, "options, controls page");
}
