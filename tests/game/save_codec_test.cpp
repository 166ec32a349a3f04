#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "game/save/player_data.h"
#include "save_stream.h"

namespace canopy::save {
namespace {

using Bytes = std::vector<std::uint8_t>;

void appendText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Header and library record as our writer emits them.
Bytes expectedPrelude() {
  Bytes b = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00,
             0x00, 0x00, 0x00, 0x00, 0x0C, 0x02, 0x00, 0x00, 0x00};
  b.push_back(static_cast<std::uint8_t>(kLibraryName.size()));
  appendText(b, kLibraryName);
  return b;
}

TEST(SaveCodec, WorkedExampleByteForByte) {
  Bytes expected = expectedPrelude();
  const Bytes classRecord = {0x05, 0x01, 0x00, 0x00, 0x00, 0x16};
  expected.insert(expected.end(), classRecord.begin(), classRecord.end());
  appendText(expected, "GameManager+PlayerData");
  for (std::uint8_t b : {0x05, 0x00, 0x00, 0x00}) expected.push_back(b);
  for (std::string_view name : {"coins", "collects", "names", "healts", "mana"}) {
    expected.push_back(static_cast<std::uint8_t>(name.size()));
    appendText(expected, name);
  }
  const Bytes rest = {0x00, 0x00, 0x01, 0x00, 0x00,                    // member types
                      0x08, 0x08, 0x08, 0x08,                          // Int32 four times
                      0x02, 0x00, 0x00, 0x00,                          // library 2
                      0xF4, 0x01, 0x00, 0x00,                          // coins 500
                      0x00, 0x00, 0x00, 0x00,                          // collects 0
                      0x06, 0x03, 0x00, 0x00, 0x00, 0x00,              // names "", object 3
                      0x01, 0x00, 0x00, 0x00,                          // healts 1
                      0x00, 0x00, 0x00, 0x00,                          // mana 0
                      0x0B};
  expected.insert(expected.end(), rest.begin(), rest.end());

  EXPECT_EQ(encodeGameManagerData({500, 0, std::string{}, 1, 0}), expected);
  EXPECT_EQ(testing::HandStream::gameManager().bytes(), expected);  // the tests' builder agrees
}

TEST(SaveCodec, AbsentTextIsOneNullByteAndEmptyTextIsNot) {
  const Bytes empty = encodeGameManagerData({500, 0, std::string{}, 1, 0});
  const Bytes absent = encodeGameManagerData({500, 0, std::nullopt, 1, 0});
  ASSERT_EQ(absent.size() + 5, empty.size());  // 06 + id + length byte become 0A
  const auto diff = std::mismatch(absent.begin(), absent.end(), empty.begin());
  EXPECT_EQ(*diff.first, 0x0A);
  EXPECT_EQ(*diff.second, 0x06);

  EXPECT_EQ(decodeGameManagerData(absent).data->names, std::nullopt);
  EXPECT_EQ(decodeGameManagerData(empty).data->names, std::optional<std::string>(""));
}

TEST(SaveCodec, GameManagerRoundTrips) {
  const GameManagerPlayerData cases[] = {
      {0, 0, std::nullopt, 0, 0},
      {0, 0, std::string{}, 0, 0},
      {-1, -999, "negative balance", -3, -2},
      {INT32_MIN, INT32_MAX, "extremes", INT32_MAX, INT32_MIN},
      {9999, 999, "Ação, coração, ñandú, 日本語, 🌴", 3, 3},
      {1, 2, std::string(300, 'x'), 3, 1},  // two-byte length prefix
      {5, 6, std::string("nul\0inside", 10), 1, 2},
  };
  for (const auto& data : cases) {
    const auto decoded = decodeGameManagerData(encodeGameManagerData(data));
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(*decoded.data, data) << data.names.value_or("(absent)");
  }
}

TEST(SaveCodec, TextLengthPrefixTakesSevenBitsABytes) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  const Case cases[] = {
      {127, {0x7F}}, {128, {0x80, 0x01}}, {16383, {0xFF, 0x7F}}, {16384, {0x80, 0x80, 0x01}},
  };
  const std::size_t emptySize = encodeGameManagerData({0, 0, std::string{}, 0, 0}).size();
  for (const Case& c : cases) {
    const std::string name(c.length, 'n');
    const Bytes bytes = encodeGameManagerData({0, 0, name, 0, 0});
    // The empty text has a one-byte prefix (0); the rest of the record is the same.
    EXPECT_EQ(bytes.size(), emptySize + c.length + c.prefix.size() - 1) << c.length;
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_GE(at - bytes.begin(), static_cast<std::ptrdiff_t>(c.prefix.size())) << c.length;
    EXPECT_EQ(Bytes(at - static_cast<std::ptrdiff_t>(c.prefix.size()), at), c.prefix) << c.length;
    const auto decoded = decodeGameManagerData(bytes);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded.data->names, std::optional<std::string>(name)) << c.length;
  }
}

TEST(SaveCodec, SaveGameRecordLayoutAndRoundTrip) {
  const Bytes bytes = encodeSaveGameData({7, "Herói", -40});
  const Bytes prelude = expectedPrelude();
  ASSERT_TRUE(std::equal(prelude.begin(), prelude.end(), bytes.begin()));
  std::size_t at = prelude.size();
  EXPECT_EQ(bytes[at], 0x05);
  at += 5;
  ASSERT_EQ(bytes[at], kSaveGameClass.size());
  at += 1 + kSaveGameClass.size();
  EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 4), (Bytes{3, 0, 0, 0}));
  at += 4 + (1 + 12) + (1 + 14) + (1 + 9);  // member names
  EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 9), (Bytes{0, 1, 0, 8, 8, 2, 0, 0, 0}));

  for (const SaveGamePlayerData& data :
       {SaveGamePlayerData{7, "Herói", -40}, SaveGamePlayerData{0, std::nullopt, 0}, SaveGamePlayerData{-1, "", 1}}) {
    const auto decoded = decodeSaveGameData(encodeSaveGameData(data));
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(*decoded.data, data);
  }
}

// Other writers number objects and libraries their own way, name their own
// library and may order the members differently; all of that is valid.
TEST(SaveCodec, AcceptsOtherIdsLibrariesAndMemberOrder) {
  struct Case {
    const char* what;
    void (*change)(testing::HandStream&);
  };
  const Case cases[] = {
      {"large ids", [](auto& s) { s.rootId = s.objectId = 1000; s.libraryId = s.classLibraryId = 77; s.member("names").textId = 5000; }},
      {"negative object id", [](auto& s) { s.rootId = s.objectId = -4; s.member("names").textId = -5; }},
      {"text id below the object's", [](auto& s) { s.rootId = s.objectId = 9; s.member("names").textId = 1; }},
      {"library id shared with the object", [](auto& s) { s.libraryId = s.classLibraryId = 1; }},
      {"any header id", [](auto& s) { s.headerId = 0; }},
      {"another library name", [](auto& s) { s.libraryName = "Game-Scripts, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null"; }},
      {"members reversed", [](auto& s) { std::reverse(s.members.begin(), s.members.end()); }},
  };
  for (const auto& c : cases) {
    auto stream = testing::HandStream::gameManager();
    c.change(stream);
    const auto decoded = decodeGameManagerData(stream.bytes());
    ASSERT_TRUE(decoded) << c.what << ": " << decoded.error;
    EXPECT_EQ(*decoded.data, (GameManagerPlayerData{500, 0, std::string{}, 1, 0})) << c.what;
  }
}

TEST(SaveCodec, DamagedTextIsRepairedNotTrusted) {
  auto stream = testing::HandStream::gameManager();
  stream.member("names").text = std::string("ok\xFF\xC3", 4);  // a stray byte and a cut-off sequence
  const auto decoded = decodeGameManagerData(stream.bytes());
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.data->names, std::optional<std::string>("ok\xEF\xBF\xBD\xEF\xBF\xBD"));
}

}  // namespace
}  // namespace canopy::save
