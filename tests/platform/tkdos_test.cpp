// DOS services on Linux: the search order for a file and the file statuses.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/tkdos.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short on purpose: found names must stay within the 79-character limit.
    root = fs::temp_directory_path() / ("tdos-" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const char* d : {"cwd", "prog", "path1", "path2", "data"}) fs::create_directories(root / d);
    oldCwd = fs::current_path();
    fs::current_path(root / "cwd");
    const char* p = std::getenv("PATH");
    oldPath = p ? p : "";
    ::setenv("PATH", ((root / "path1").string() + ":" + (root / "path2").string()).c_str(), 1);
    setProgramDirectory((root / "prog").string());
    setDataDirectory((root / "data").string());
  }
  void TearDown() override {
    fs::current_path(oldCwd);
    ::setenv("PATH", oldPath.c_str(), 1);
    setProgramDirectory("");
    setDataDirectory("");
    fs::remove_all(root);
  }
  void make(const fs::path& p, const std::string& content = "x") { std::ofstream(p) << content; }

  fs::path root, oldCwd;
  std::string oldPath;
};

TEST_F(DosTest, SearchOrderIsGivenNameProgramDirectoryPathThenData) {
  std::string found;
  make(root / "data" / "F.OVL");
  ASSERT_TRUE(EXISTONPATH("F.OVL", found));
  EXPECT_EQ(found, (root / "data" / "F.OVL").string());
  make(root / "path2" / "F.OVL");
  ASSERT_TRUE(EXISTONPATH("F.OVL", found));
  EXPECT_EQ(found, (root / "path2" / "F.OVL").string());
  make(root / "path1" / "F.OVL");
  ASSERT_TRUE(EXISTONPATH("F.OVL", found));
  EXPECT_EQ(found, (root / "path1" / "F.OVL").string());
  make(root / "prog" / "F.OVL");
  ASSERT_TRUE(EXISTONPATH("F.OVL", found));
  EXPECT_EQ(found, (root / "prog" / "F.OVL").string());
  make(root / "cwd" / "F.OVL");
  ASSERT_TRUE(EXISTONPATH("F.OVL", found));
  EXPECT_EQ(found, "F.OVL");
}

TEST_F(DosTest, MissingEmptyDirectoryAndOverlongNamesAreNotFound) {
  std::string found;
  EXPECT_FALSE(EXISTONPATH("NONE.OVL", found));
  EXPECT_FALSE(EXISTONPATH("", found));
  fs::create_directories(root / "path1" / "DIR.OVL");
  EXPECT_FALSE(EXISTONPATH("DIR.OVL", found));
  std::string longName(80, 'x');
  make(root / "cwd" / longName);
  EXPECT_FALSE(EXISTONPATH(longName, found));
  std::string fits(79, 'y');
  make(root / "cwd" / fits);
  EXPECT_TRUE(EXISTONPATH(fits, found));
}

TEST_F(DosTest, FileStatuses) {
  make(root / "cwd" / "four", "abcd");
  DosFile f;
  EXPECT_EQ(f.read(nullptr, 1), ECNOTOPEN);
  EXPECT_EQ(f.seek(0), ECNOTOPEN);
  EXPECT_EQ(f.open("absent"), ECFILENOTFOUND);
  EXPECT_EQ(f.open("four/x"), ECPATHNOTFOUND);
  ASSERT_EQ(f.open("four"), 0);
  char buf[8] = {};
  EXPECT_EQ(f.seek(1), 0);
  EXPECT_EQ(f.read(buf, 3), 0);
  EXPECT_EQ(std::string(buf, 3), "bcd");
  EXPECT_EQ(f.seek(2), 0);
  EXPECT_EQ(f.read(buf, 3), ECDISKREAD);
  EXPECT_EQ(f.close(), 0);
  EXPECT_FALSE(f.isOpen());
}

TEST(Drive, SelectRemembersAnUpperCaseLetterOnly) {
  SELECTDRIVE('a');
  EXPECT_EQ(DEFAULTDRIVE(), 'A');
  SELECTDRIVE('?');
  EXPECT_EQ(DEFAULTDRIVE(), 'A');
  SELECTDRIVE('C');
  EXPECT_EQ(DEFAULTDRIVE(), 'C');
}

}  // namespace
}  // namespace tavro
