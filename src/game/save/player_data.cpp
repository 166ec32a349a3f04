#include "game/save/player_data.h"

#include <initializer_list>

#include "game/save/byte_io.h"
#include "game/save/nrbf.h"

namespace canopy::save {
namespace {

NrbfMember number(std::string name, std::int32_t value) {
  return {std::move(name), NrbfMember::Kind::int32, value, std::nullopt};
}

NrbfMember text(std::string name, const std::optional<std::string>& value) {
  return {std::move(name), NrbfMember::Kind::text, 0, value};
}

// Reads a stream and checks that it holds `className` with exactly the
// expected members, whatever their order; the returned object is then safe
// to take members from.
struct Expected {
  std::string_view name;
  NrbfMember::Kind kind;
};

std::optional<NrbfObject> readClass(std::span<const std::uint8_t> bytes, std::string_view className,
                                    std::initializer_list<Expected> expected, std::string& error) {
  NrbfReadResult read = readNrbfObject(bytes);
  if (!read.object) {
    error = std::move(read.error);
    return std::nullopt;
  }
  const NrbfObject& object = *read.object;
  if (object.className != className) {
    error = "the file holds a " + shownInMessage(object.className) + " record, not a " + std::string(className);
    return std::nullopt;
  }
  for (const auto& member : object.members) {
    bool known = false;
    for (const auto& want : expected) known = known || member.name == want.name;
    if (!known) {
      error = "the " + std::string(className) + " record has an unknown member '" + shownInMessage(member.name) + "'";
      return std::nullopt;
    }
  }
  for (const auto& want : expected) {
    const NrbfMember* member = object.find(want.name);
    if (!member) {
      error = "the " + std::string(className) + " record lacks member '" + std::string(want.name) + "'";
      return std::nullopt;
    }
    if (member->kind != want.kind) {
      error = "member '" + std::string(want.name) + "' of the " + std::string(className) + " record is " +
              (member->kind == NrbfMember::Kind::int32 ? "a number, not a text" : "a text, not a number");
      return std::nullopt;
    }
  }
  return std::move(read.object);
}

std::vector<std::uint8_t> encode(std::string_view className, std::vector<NrbfMember> members) {
  return writeNrbfObject({std::string(className), std::string(kLibraryName), std::move(members)});
}

}  // namespace

std::vector<std::uint8_t> encodeGameManagerData(const GameManagerPlayerData& data) {
  return encode(kGameManagerClass, {number("coins", data.coins), number("collects", data.collects),
                                    text("names", data.names), number("healts", data.healts),
                                    number("mana", data.mana)});
}

Decoded<GameManagerPlayerData> decodeGameManagerData(std::span<const std::uint8_t> bytes) {
  using K = NrbfMember::Kind;
  std::string error;
  const auto object = readClass(bytes, kGameManagerClass,
                                {{"coins", K::int32}, {"collects", K::int32}, {"names", K::text},
                                 {"healts", K::int32}, {"mana", K::int32}},
                                error);
  if (!object) return {std::nullopt, std::move(error)};
  GameManagerPlayerData data;
  data.coins = object->find("coins")->number;
  data.collects = object->find("collects")->number;
  data.names = object->find("names")->text;
  data.healts = object->find("healts")->number;
  data.mana = object->find("mana")->number;
  return {std::move(data), {}};
}

std::vector<std::uint8_t> encodeSaveGameData(const SaveGamePlayerData& data) {
  return encode(kSaveGameClass, {number("idPersonagem", data.idPersonagem),
                                 text("nomePersonagem", data.nomePersonagem),
                                 number("Pontuacao", data.Pontuacao)});
}

Decoded<SaveGamePlayerData> decodeSaveGameData(std::span<const std::uint8_t> bytes) {
  using K = NrbfMember::Kind;
  std::string error;
  const auto object = readClass(bytes, kSaveGameClass,
                                {{"idPersonagem", K::int32}, {"nomePersonagem", K::text}, {"Pontuacao", K::int32}},
                                error);
  if (!object) return {std::nullopt, std::move(error)};
  SaveGamePlayerData data;
  data.idPersonagem = object->find("idPersonagem")->number;
  data.nomePersonagem = object->find("nomePersonagem")->text;
  data.Pontuacao = object->find("Pontuacao")->number;
  return {std::move(data), {}};
}

}  // namespace canopy::save
