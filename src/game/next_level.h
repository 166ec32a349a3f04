#pragma once
// The level's way out: the end-of-level contact (save, stop the hero, show
// the level-complete panel two seconds later), the panel's buttons (save,
// count the level as passed, load the next scene), the level select's
// buttons (record the level and enter it after a second), and the exit
// after the boss.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace canopy::game {

class GameManager;
class Player;

class NextLevel : public Behaviour {
    CANOPY_REFLECT_ACCESS(NextLevel);

public:
    Handle<GameManager> gm;  // designer data; the global game manager is used instead
    Handle<Player> player;
    Handle<GameObject> Next_Level;
    std::string num_level;
    // The level last entered from the level select (lives for the run).
    static int& thelevel(Engine& engine);
    int t = 0;

    void start() override;
    void onTriggerEnter(const Contact& other) override;

    void NextLevel1() { exitTo("Level01"); }
    void NextLevel2() { exitTo("Level02"); }
    void NextLevel3() { exitTo("Level03"); }
    void NextLevel4() { exitTo("Level04"); }
    void NextLevel5() { exitTo("Level05"); }
    void NextLevel6() { exitTo("Level06"); }
    void NextLevel7() { exitTo("Level07"); }
    void NextLevel8() { exitTo("Level08"); }
    void NextLevel9() { exitTo("Level09"); }
    void NextLevel10() { exitTo("Level10"); }
    void NextLevel11() { exitTo("Level11"); }
    void SelectLevel() { exitTo("SelectLevel"); }
    void _level();
    static void the_level(Engine& engine, int t);
    void DiedBoss();

private:
    void levelEnded();
    void exitTo(const std::string& scene);
    Routine DelayWaitingFade();
    Routine Delay();
};

}  // namespace canopy::game
