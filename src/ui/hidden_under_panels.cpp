#include "ui/hidden_under_panels.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/ui/widgets.h"
#include "ui/pause_menu.h"

namespace canopy::game {

void HiddenUnderPanels::start() {
    // The panels are built with the level, hidden until they show: found
    // once, not looked for every frame.
    for (UINavigation* nav : scene().findObjectsOfType<UINavigation>(true)) panels_.emplace_back(nav);
}

void HiddenUnderPanels::update() {
    bool covered = PauseMenu::GameIsPaused(engine());
    for (const Handle<UINavigation>& h : panels_) {
        const UINavigation* nav = h.get();
        covered = covered || (nav && nav->enabled() && nav->gameObject().activeInHierarchy());
    }
    if (covered == shown_) show(!covered);
}

void HiddenUnderPanels::show(bool shown) {
    shown_ = shown;
    if (auto* image = gameObject().getComponent<UIImage>()) image->setEnabled(shown);
    if (auto* button = gameObject().getComponent<UIButton>()) button->setEnabled(shown);
}

CANOPY_REFLECT(HiddenUnderPanels) {}

}  // namespace canopy::game
