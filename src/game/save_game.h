#pragma once
// A keyboard saver of its own three fields: W saves, E loads.
#include <optional>
#include <string>

#include "engine/core/component.h"

namespace canopy::game {

class SaveGame : public Behaviour {
public:
    int idPersonagem = 0;
    std::optional<std::string> nomePersonagem;
    int Pontuacao = 0;

    void update() override;
    void Save();
    void Load();
    std::string savePath() const;
};

}  // namespace canopy::game
