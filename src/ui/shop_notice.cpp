/*
 * Swaps the hint line for a shortage message and puts the hint back after showFor seconds, using
 * the text that start() saved.
 */
#include "ui/shop_notice.h"

#include "engine/core/scene.h"
#include "engine/ui/widgets.h"
#include "game/game_manager.h"

namespace canopy::game {

void ShopNotice::start() {
    if (UIText* text = line.get()) hint_ = text->text;
}

void ShopNotice::Afford(int price) {
    const GameObject* holder = scene().find("GameManager");
    const GameManager* gm = holder ? holder->getComponent<GameManager>() : nullptr;
    UIText* text = line.get();
    // Having exactly the price is enough: 10 coins for a price of 10 gives no notice.
    if (!gm || !text || gm->coins >= price) return;
    text->text = "Not enough coins: " + std::to_string(price) + " needed, you have " + std::to_string(gm->coins);
    ++notices_;
    startRoutine(Restore(), "Restore");
}

Routine ShopNotice::Restore() {
    // Remembers its own notice number, so a wait begun by notice 1 does nothing once notice 2 is
    // up.
    const int notice = notices_;
    co_await canopy::seconds(showFor);
    if (notice != notices_) co_return;
    if (UIText* text = line.get()) text->text = hint_;
}

CANOPY_REFLECT(ShopNotice) {
    t.field("line", &ShopNotice::line).field("showFor", &ShopNotice::showFor);
    t.method("Afford", &ShopNotice::Afford);
    t.routine("Restore", &ShopNotice::Restore);
}

}  // namespace canopy::game
