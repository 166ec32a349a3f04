#pragma once
// Builds save streams by hand, with every id, count and type code under the
// test's control, so tests can write what another writer (or a damaged
// disk) would.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/save/byte_io.h"

namespace canopy::save::testing {

struct HandMember {
  std::string name;
  std::uint8_t typeCode = 0;        // 0 number, 1 text
  std::uint8_t primitive = 8;       // written for typeCode 0 only
  std::int32_t number = 0;
  std::optional<std::string> text;  // absent: the null record
  std::int32_t textId = 3;
};

struct HandStream {
  std::int32_t rootId = 1;
  std::int32_t headerId = -1;
  std::int32_t major = 1;
  std::int32_t minor = 0;
  std::int32_t libraryId = 2;
  std::string libraryName = "Canopy, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  std::int32_t objectId = 1;
  std::string className = "GameManager+PlayerData";
  std::optional<std::int32_t> memberCount;  // default: members.size()
  std::int32_t classLibraryId = 2;
  std::vector<HandMember> members;

  // The game manager's record for coins 500, names "", healts 1.
  static HandStream gameManager() {
    HandStream s;
    s.members = {{"coins", 0, 8, 500, {}, 0},   {"collects", 0, 8, 0, {}, 0}, {"names", 1, 0, 0, "", 3},
                 {"healts", 0, 8, 1, {}, 0},    {"mana", 0, 8, 0, {}, 0}};
    return s;
  }

  HandMember& member(const std::string& name) {
    for (auto& m : members) {
      if (m.name == name) return m;
    }
    throw std::out_of_range(name);
  }

  std::vector<std::uint8_t> bytes() const {
    ByteWriter w;
    w.u8(0);
    w.i32(rootId);
    w.i32(headerId);
    w.i32(major);
    w.i32(minor);
    w.u8(12);
    w.i32(libraryId);
    w.lengthPrefixed(libraryName);
    w.u8(5);
    w.i32(objectId);
    w.lengthPrefixed(className);
    w.i32(memberCount.value_or(static_cast<std::int32_t>(members.size())));
    for (const auto& m : members) w.lengthPrefixed(m.name);
    for (const auto& m : members) w.u8(m.typeCode);
    for (const auto& m : members) {
      if (m.typeCode == 0) w.u8(m.primitive);
    }
    w.i32(classLibraryId);
    for (const auto& m : members) {
      if (m.typeCode != 1) {
        w.i32(m.number);
      } else if (!m.text) {
        w.u8(10);
      } else {
        w.u8(6);
        w.i32(m.textId);
        w.lengthPrefixed(*m.text);
      }
    }
    w.u8(11);
    return w.take();
  }
};

}  // namespace canopy::save::testing
