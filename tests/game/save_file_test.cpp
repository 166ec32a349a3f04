#include "game/save/save_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_folder.h"

namespace canopy::save {
namespace {

TEST(SaveFile, PathsJoinTheFolderAsItStands) {
  EXPECT_EQ(gameManagerSavePath("/data/canopy"), "/data/canopy/saveGame.dat");
  EXPECT_NE(saveGameSavePath("/data/canopy"), gameManagerSavePath("/data/canopy"));
}

TEST(SaveFile, SavesLoadsAndReportsEachOutcome) {
  testing::TempFolder folder;
  const std::string path = gameManagerSavePath(folder.path().string());

  EXPECT_EQ(loadGameManagerFile(path).status, LoadStatus::noFile);

  const GameManagerPlayerData data{-20, 7, "Çé", 2, 3};
  ASSERT_TRUE(saveGameManagerFile(path, data));
  const auto loaded = loadGameManagerFile(path);
  ASSERT_EQ(loaded.status, LoadStatus::loaded) << loaded.error;
  EXPECT_EQ(*loaded.data, data);

  std::ofstream(path, std::ios::binary | std::ios::trunc) << "garbage";
  const auto refused = loadGameManagerFile(path);
  EXPECT_EQ(refused.status, LoadStatus::failed);
  EXPECT_FALSE(refused.data);
  EXPECT_EQ(refused.error.rfind("cannot load " + path + ": ", 0), 0u) << refused.error;
}

TEST(SaveFile, TheTwoRecordsKeepApart) {
  testing::TempFolder folder;
  const std::string gmPath = gameManagerSavePath(folder.path().string());
  const std::string sgPath = saveGameSavePath(folder.path().string());
  ASSERT_TRUE(saveGameManagerFile(gmPath, {500, 0, "", 1, 0}));
  ASSERT_TRUE(saveSaveGameFile(sgPath, {4, "Pedro", 90}));
  EXPECT_EQ(loadGameManagerFile(gmPath).data, (GameManagerPlayerData{500, 0, "", 1, 0}));
  EXPECT_EQ(loadSaveGameFile(sgPath).data, (SaveGamePlayerData{4, "Pedro", 90}));

  // A file left by an older build, which kept both records in one file.
  ASSERT_TRUE(saveSaveGameFile(gmPath, {4, "Pedro", 90}));
  const auto foreign = loadGameManagerFile(gmPath);
  EXPECT_EQ(foreign.status, LoadStatus::failed);
  EXPECT_NE(foreign.error.find("SaveGame+PlayerData"), std::string::npos) << foreign.error;
}

// Whatever the writer accepts, the reader takes back; what it cannot take back
// is refused at write and the previous save stays.
TEST(SaveFile, WriterAndReaderShareOneLimit) {
  testing::TempFolder folder;
  const std::string path = gameManagerSavePath(folder.path().string());
  const GameManagerPlayerData big{12, 3, std::string(70'000, 'n'), 1, 0};
  ASSERT_TRUE(saveGameManagerFile(path, big));
  const auto loaded = loadGameManagerFile(path);
  ASSERT_EQ(loaded.status, LoadStatus::loaded) << loaded.error;
  EXPECT_EQ(*loaded.data, big);

  const GameManagerPlayerData huge{99, 3, std::string(kMaxSaveBytes, 'n'), 1, 0};
  const platform::WriteResult refused = saveGameManagerFile(path, huge);
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.error.find(path), std::string::npos) << refused.error;
  EXPECT_NE(refused.error.find("previous save is kept"), std::string::npos) << refused.error;
  EXPECT_EQ(loadGameManagerFile(path).data, big);
  EXPECT_FALSE(saveSaveGameFile(saveGameSavePath(folder.path().string()), {1, std::string(kMaxSaveBytes, 'k'), 0}));
}

}  // namespace
}  // namespace canopy::save
