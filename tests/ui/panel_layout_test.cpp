// The boards of a level's pause and level-complete panels, laid out as a
// player's screen shows them: every button on the board's face, inside its
// wooden frame, and no button over another.
#include <gtest/gtest.h>

#include <vector>

#include "support/level_engine.h"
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

const UINode* nodeOf(const std::vector<UINode>& nodes, const GameObject* o) {
    for (const UINode& n : nodes)
        if (n.object == o) return &n;
    return nullptr;
}

}  // namespace

TEST(PanelLayout, EveryButtonOfAPanelSitsOnItsBoardInsideTheFrame) {
    canopy::test::LevelEngine w;
    ASSERT_TRUE(w.load("Level01"));
    w.step(2);
    w.engine.scene.findObjectOfType<PauseMenu>(true)->Pause();
    GameObject* completeRoot = w.engine.scene.find("LevelComplete");
    GameObject* complete = completeRoot ? completeRoot->findChild("CompletePanel") : nullptr;
    ASSERT_NE(complete, nullptr);
    complete->setActive(true);
    w.step();

    const struct { const char* panel; const char* board; } boards[] = {
        {"PausePanel", "Board"}, {"CompletePanel", "Board"}};
    const Vec2 screens[] = {{1280, 720}, {800, 360}, {2400, 1080}};
    for (const Vec2 screen : screens) {
        const auto nodes = layoutCanvases(w.engine.scene, screen, {0, 0, screen.x, screen.y});
        for (const auto& b : boards) {
            const GameObject* panel = w.engine.scene.find(b.panel);
            ASSERT_NE(panel, nullptr) << b.panel;
            const GameObject* board = panel->findChild(b.board);
            const UINode* boardNode = nodeOf(nodes, board);
            ASSERT_NE(boardNode, nullptr) << b.panel << " is not drawn";
            std::vector<const UINode*> buttons;
            for (const UINode& n : nodes)
                if (n.object->getComponent<UIButton>() && n.object->parent() == board) buttons.push_back(&n);
            ASSERT_GE(buttons.size(), 2u) << b.panel;
            for (size_t i = 0; i < buttons.size(); ++i) {
                EXPECT_TRUE(inside(buttons[i]->rect, face(boardNode->rect)))
                    << b.panel << "/" << buttons[i]->object->name << " reaches over the frame at " << screen.x << "x"
                    << screen.y;
                for (size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(overlap(buttons[i]->rect, buttons[j]->rect))
                        << b.panel << ": " << buttons[i]->object->name << " over " << buttons[j]->object->name;
            }
        }
    }
}
