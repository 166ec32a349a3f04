#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/save/player_data.h"
#include "save_stream.h"

namespace canopy::save {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::HandStream;

// Every way a save can be damaged or foreign: decoding must refuse it with
// a reason that says what is wrong.
TEST(SaveDamage, RefusesWithAReason) {
  struct Case {
    const char* what;
    std::function<Bytes()> make;
    const char* reason;  // a part of the error text
  };
  const auto edited = [](std::function<void(HandStream&)> change) {
    return [change] {
      auto s = HandStream::gameManager();
      change(s);
      return s.bytes();
    };
  };
  const auto patched = [](std::function<void(Bytes&)> change) {
    return [change] {
      Bytes b = HandStream::gameManager().bytes();
      change(b);
      return b;
    };
  };
  const std::size_t namesLengthAt = HandStream::gameManager().bytes().size() - 10;  // the length byte of ""

  const Case cases[] = {
      {"empty file", [] { return Bytes{}; }, "ends before the stream header"},
      {"plain text", [] { return Bytes{'c', 'o', 'i', 'n', 's'}; }, "not a save stream"},
      {"another root class", [] { return encodeSaveGameData({1, "x", 2}); },
       "holds a SaveGame+PlayerData record, not a GameManager+PlayerData"},
      {"another version", edited([](auto& s) { s.major = 2; }), "unknown stream version 2.0"},
      {"root names nothing", edited([](auto& s) { s.rootId = 2; }), "root id 2 names no object"},
      {"object id 0", edited([](auto& s) { s.rootId = s.objectId = 0; }), "id 0"},
      {"library id 0", edited([](auto& s) { s.libraryId = s.classLibraryId = 0; }), "library id 0 is not positive"},
      {"undefined library", edited([](auto& s) { s.classLibraryId = 3; }), "names library 3"},
      {"text reuses the object's id", edited([](auto& s) { s.member("names").textId = 1; }), "object id 1 is used twice"},
      {"text with id 0", edited([](auto& s) { s.member("names").textId = 0; }), "object id 0"},
      {"absurd member count", edited([](auto& s) { s.memberCount = 0x7FFFFFFF; }), "absurd member count 2147483647"},
      {"negative member count", edited([](auto& s) { s.memberCount = -1; }), "absurd member count -1"},
      {"member twice", edited([](auto& s) { s.member("mana").name = "coins"; }), "'coins' appears twice"},
      {"member missing", edited([](auto& s) { s.members.pop_back(); }), "lacks member 'mana'"},
      {"unknown member", edited([](auto& s) { s.members.push_back({"gems", 0, 8, 3, {}, 0}); }), "unknown member 'gems'"},
      {"number stored as text", edited([](auto& s) { s.member("coins") = {"coins", 1, 0, 0, "500", 4}; }),
       "'coins' of the GameManager+PlayerData record is a text"},
      {"text stored as number", edited([](auto& s) { s.member("names") = {"names", 0, 8, 0, {}, 0}; }),
       "'names' of the GameManager+PlayerData record is a number"},
      {"64-bit coins", edited([](auto& s) { s.member("coins").primitive = 9; }), "primitive type 9, not a 32-bit"},
      {"object-typed member", edited([](auto& s) { s.member("names").typeCode = 2; }), "type code 2"},
      {"length past the end", patched([=](Bytes& b) { b[namesLengthAt] = 0x7F; }), "(127 bytes) runs past the end"},
      {"malformed length", patched([=](Bytes& b) {
         b.erase(b.begin() + namesLengthAt);
         const Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
         b.insert(b.begin() + namesLengthAt, huge.begin(), huge.end());
       }),
       "malformed"},
      {"huge class name length", patched([](Bytes& b) {
         const std::size_t at = 22 + 1 + 61 + 5;  // prelude, library name, class record head
         b.erase(b.begin() + at);
         const Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 0x07};
         b.insert(b.begin() + at, huge.begin(), huge.end());
       }),
       "the length of the class name (2147483647 bytes) runs past the end"},
      {"text by reference", patched([=](Bytes& b) {
         const std::size_t at = namesLengthAt - 5;  // the 06 record
         b.erase(b.begin() + at, b.begin() + namesLengthAt + 1);
         const Bytes reference = {0x09, 0x03, 0x00, 0x00, 0x00};
         b.insert(b.begin() + at, reference.begin(), reference.end());
       }),
       "refers to another object"},
      {"no end record", patched([](Bytes& b) { b.back() = 0x0C; }), "expected the end record, found record type 12"},
      {"bytes after the end", patched([](Bytes& b) { b.push_back(0); }), "1 stray bytes follow the end record"},
      {"class before library", patched([](Bytes& b) { b[17] = 5; }), "expected the library record"},
  };
  for (const auto& c : cases) {
    const Bytes bytes = c.make();
    const auto decoded = decodeGameManagerData(bytes);
    EXPECT_FALSE(decoded) << c.what;
    EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << c.what << ": got \"" << decoded.error << "\"";
  }
}

TEST(SaveDamage, EveryTruncationIsRefused) {
  for (const Bytes& whole : {encodeGameManagerData({-5, 3, "Ação", 2, 1}), encodeGameManagerData({1, 2, {}, 3, 3}),
                             encodeSaveGameData({1, "x", 2})}) {
    for (std::size_t size = 0; size < whole.size(); ++size) {
      const std::span<const std::uint8_t> cut(whole.data(), size);
      const auto gm = decodeGameManagerData(cut);
      const auto sg = decodeSaveGameData(cut);
      EXPECT_FALSE(gm) << size;
      EXPECT_FALSE(sg) << size;
      const bool saysCut = gm.error.find("the file ends") != std::string::npos ||
                           gm.error.find("past the end of the file") != std::string::npos;
      EXPECT_TRUE(saysCut) << size << ": " << gm.error;
    }
  }
}

TEST(SaveDamage, EachRecordRefusesTheOther) {
  const auto sg = decodeSaveGameData(encodeGameManagerData({1, 2, "x", 3, 0}));
  EXPECT_FALSE(sg);
  EXPECT_NE(sg.error.find("holds a GameManager+PlayerData record, not a SaveGame+PlayerData"), std::string::npos)
      << sg.error;
}

}  // namespace
}  // namespace canopy::save
