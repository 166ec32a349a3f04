#include "game/save_game.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/platform/platform.h"
#include "game/save/save_file.h"

namespace canopy::game {

void SaveGame::update() {
    if (engine().input.keyDown(canopy::KeyCode::W)) {
        logInfo("saveGamee" + Platform::of(engine()).dataFolder().string());
        Save();
    }
    if (engine().input.keyDown(canopy::KeyCode::E)) {
        logInfo("LoadGamess" + Platform::of(engine()).dataFolder().string());
        Load();
    }
}

// The keyboard saver keeps its own file beside the game manager's, so that
// neither record ever replaces the other.
std::string SaveGame::savePath() const { return save::saveGameSavePath(Platform::of(engine()).dataFolder().string()); }

void SaveGame::Save() {
    const auto result = save::saveSaveGameFile(savePath(), {idPersonagem, nomePersonagem, Pontuacao});
    if (!result.ok) logError(result.error);
}

void SaveGame::Load() {
    const auto loaded = save::loadSaveGameFile(savePath());
    if (loaded.status == save::LoadStatus::failed) logError(loaded.error);
    if (loaded.status != save::LoadStatus::loaded) return;
    idPersonagem = loaded.data->idPersonagem;
    nomePersonagem = loaded.data->nomePersonagem;
    Pontuacao = loaded.data->Pontuacao;
}

CANOPY_REFLECT(SaveGame) {
    t.field("idPersonagem", &SaveGame::idPersonagem)
        .field("nomePersonagem", &SaveGame::nomePersonagem)
        .field("Pontuacao", &SaveGame::Pontuacao);
    t.method("Save", &SaveGame::Save).method("Load", &SaveGame::Load);
}

}  // namespace canopy::game
