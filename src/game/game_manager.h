#pragma once
// The level's game manager: the coin balance, collectables, the two upgrade
// levels and the last checkpoint; shows the balance, sells the upgrades and
// hands its state to the save file.
#include <optional>
#include <string>

#include "engine/core/registered.h"

namespace canopy::game {

class Player;

// The global game manager is engine.registry.get<GameManager>() (the game's
// `gm`): the first one created registers, and every frame each game manager
// makes the one on its own object the registered one.
class GameManager : public Registered<GameManager, duplicates::Ignore> {
public:
    Handle<Player> playerScript;
    int coins = 0;
    int collects = 0;
    std::optional<std::string> names;
    int healts = 0;
    int mana = 0;
    bool activeCoins = false;
    Vec2 lastCheckPoint;

    void awake() override;
    void start() override;
    void update() override;

    void SetCoins(int coin);
    void SetCollectable(int collect);
    void UseCoins(int coin);
    void CoinsUpgrade(int coin);
    void CoinsUpgrade2(int coin);
    void CoinsUpgrade3(int coin);
    void CoinsUpgradeMp(int coin);
    void CoinsUpgradeMp2(int coin);
    void CoinsUpgradeMp3(int coin);
    void AtualizaHUD();
    void Save();
    void Load();
    void ButtonSaveGame() { Save(); }
    void ButtonLoadGame() { Load(); }

    // The save file's path: the data folder followed by "/saveGame.dat".
    std::string savePath() const;

private:
    enum class Kind { Life, Mana };
    void buyUpgrade(int coin, int threshold, Kind kind, int level, int heroValue);
    GameObject* coinLabel();
    Handle<GameObject> coinLabel_;  // the HUD's "CoinText" last found
};

}  // namespace canopy::game
