#include "game/game_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/platform/platform.h"
#include "engine/ui/widgets.h"
#include "game/run_state.h"
#include "game/save/save_file.h"
#include "player/player.h"

namespace canopy::game {

void GameManager::awake() {
    // After a death the level restarts at the checkpoint passed last; the
    // hero's placement reads lastCheckPoint at its start-up, so it is set here.
    if (auto respawn = RunState::of(engine()).checkPoints.respawnFor(engine().scenes)) lastCheckPoint = *respawn;
}

void GameManager::start() {
    Load();
    activeCoins = true;
    if (GameObject* hero = scene().find("Player")) playerScript = hero->getComponent<Player>();
    AtualizaHUD();
    Player* p = playerScript.get();
    if (p && healts >= 1 && healts <= 3) p->health = 3 + healts;
    if (p && mana >= 1 && mana <= 3) p->mana = 5 + mana;
}

void GameManager::update() {
    if (auto* own = gameObject().getComponent<GameManager>()) engine().registry.set(own);
}

void GameManager::SetCoins(int coin) {
    // Widened so that no sum overflows; anything above 9999 empties the purse.
    const long long sum = static_cast<long long>(coins) + coin;
    coins = sum > 9999 ? 0 : static_cast<int>(sum);
    AtualizaHUD();
}

void GameManager::SetCollectable(int collect) {
    const long long sum = static_cast<long long>(collects) + collect;
    collects = sum > 999 ? 0 : static_cast<int>(sum);
    AtualizaHUD();
}

void GameManager::UseCoins(int coin) {
    AtualizaHUD();
    if (activeCoins) {
        if (coins < 0) {
            coins = 0;
        } else {
            const long long left = static_cast<long long>(coins) - coin;
            coins = left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 2147483647LL));
        }
        AtualizaHUD();
    }
    if (coins == 0) activeCoins = false;
    else if (coins > 0) activeCoins = true;
}

void GameManager::buyUpgrade(int coin, int threshold, Kind kind, int level, int heroValue) {
    AtualizaHUD();
    if (coins < threshold) return;
    UseCoins(coin);
    (kind == Kind::Life ? healts : mana) = level;
    Save();
    if (Player* p = playerScript.get()) (kind == Kind::Life ? p->health : p->mana) = heroValue;
}

void GameManager::CoinsUpgrade(int coin) { buyUpgrade(coin, 500, Kind::Life, 1, 4); }
void GameManager::CoinsUpgrade2(int coin) { buyUpgrade(coin, 1000, Kind::Life, 2, 5); }
void GameManager::CoinsUpgrade3(int coin) { buyUpgrade(coin, 2500, Kind::Life, 3, 6); }
void GameManager::CoinsUpgradeMp(int coin) { buyUpgrade(coin, 600, Kind::Mana, 1, 6); }
void GameManager::CoinsUpgradeMp2(int coin) { buyUpgrade(coin, 1200, Kind::Mana, 2, 7); }
void GameManager::CoinsUpgradeMp3(int coin) { buyUpgrade(coin, 3000, Kind::Mana, 3, 8); }

// Every coin taken refreshes the label: it is searched for by name only when
// the one found before has gone, been switched off or renamed.
GameObject* GameManager::coinLabel() {
    GameObject* label = coinLabel_.get();
    if (!label || &label->scene() != &scene() || !label->activeInHierarchy() || label->name != "CoinText")
        coinLabel_ = label = scene().find("CoinText");
    return label;
}

void GameManager::AtualizaHUD() {
    GameObject* label = coinLabel();
    if (!label) return;  // a scene without the label shows nothing
    if (auto* text = label->getComponent<UIText>()) text->text = std::to_string(coins);
}

std::string GameManager::savePath() const {
    return save::gameManagerSavePath(Platform::of(engine()).dataFolder().string());
}

void GameManager::Save() {
    const save::GameManagerPlayerData data{coins, collects, names, healts, mana};
    const auto result = save::saveGameManagerFile(savePath(), data);
    if (!result.ok) {
        // The previous save is intact; the game goes on (the scene change or
        // purchase that follows still happens).
        logError(result.error);
        return;
    }
    logInfo("Save Game" + Platform::of(engine()).dataFolder().string());
}

void GameManager::Load() {
    const auto loaded = save::loadGameManagerFile(savePath());
    if (loaded.status == save::LoadStatus::noFile) return;
    if (loaded.status == save::LoadStatus::failed) {
        logError(loaded.error);  // no field changes
        return;
    }
    const auto& d = *loaded.data;
    coins = d.coins;
    collects = d.collects;
    names = d.names;
    healts = d.healts;
    mana = d.mana;
    logInfo("Load Game" + Platform::of(engine()).dataFolder().string());
}

CANOPY_REFLECT(GameManager) {
    t.field("playerScript", &GameManager::playerScript)
        .field("coins", &GameManager::coins)
        .field("collects", &GameManager::collects)
        .field("names", &GameManager::names)
        .field("healts", &GameManager::healts)
        .field("mana", &GameManager::mana)
        .field("activeCoins", &GameManager::activeCoins)
        .field("lastCheckPoint", &GameManager::lastCheckPoint);
    t.method("SetCoins", &GameManager::SetCoins)
        .method("SetCollectable", &GameManager::SetCollectable)
        .method("UseCoins", &GameManager::UseCoins)
        .method("CoinsUpgrade", &GameManager::CoinsUpgrade)
        .method("CoinsUpgrade2", &GameManager::CoinsUpgrade2)
        .method("CoinsUpgrade3", &GameManager::CoinsUpgrade3)
        .method("CoinsUpgradeMp", &GameManager::CoinsUpgradeMp)
        .method("CoinsUpgradeMp2", &GameManager::CoinsUpgradeMp2)
        .method("CoinsUpgradeMp3", &GameManager::CoinsUpgradeMp3)
        .method("AtualizaHUD", &GameManager::AtualizaHUD)
        .method("Save", &GameManager::Save)
        .method("Load", &GameManager::Load)
        .method("ButtonSaveGame", &GameManager::ButtonSaveGame)
        .method("ButtonLoadGame", &GameManager::ButtonLoadGame);
}

}  // namespace canopy::game
