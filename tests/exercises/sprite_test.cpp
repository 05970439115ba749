// The pointer glyph: drawing over and restoring the cells beneath, the
// glide's path and pace on the virtual clock, clamping, and the hidden state.

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "exercises/sprite.h"
#include "platform/screen.h"
#include "platform/tkcrt.h"
#include "exercises/exercise_support.h"

namespace tavro {
namespace {

using Place = std::pair<int, int>;

class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script.initial.color = color;
    script.initial.mode = color ? 3 : 7;
    script.install();
    // Every cell different, so a cell restored from the wrong place shows.
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        screen().put(col, row, patternAt(col, row));
      }
    }
    THESPRITE.INIT();
    script.onDelay = [this](unsigned) { path.emplace_back(THESPRITE.SOX, THESPRITE.SOY); };
  }
  static Cell patternAt(int col, int row) {
    return Cell{static_cast<uint8_t>('!' + (col + row * 3) % 90),
                static_cast<uint8_t>((col * 7 + row) % 128)};
  }
  // Places the shown glyph at (x, y) without a glide.
  void showAt(uint16_t x, uint16_t y) {
    THESPRITE.SOX = x;
    THESPRITE.SOY = y;
    THESPRITE.DRAW();
    path.clear();
    script.clockMs = 0;
  }
  // Every cell but the glyph's six holds the pattern.
  void expectPatternOutsideGlyph() {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        bool underGlyph = col >= THESPRITE.SOX && col < THESPRITE.SOX + 3 &&
                          row >= THESPRITE.SOY && row < THESPRITE.SOY + 2;
        if (!underGlyph) {
          ASSERT_EQ(screen().at(col, row), patternAt(col, row)) << "col " << col << " row " << row;
        }
      }
    }
  }
  void expectGlyphAt(int x, int y, uint8_t attr) {
    EXPECT_EQ(screen().rowText(y, x, x + 2), "\xD5\xCD\xB8");
    EXPECT_EQ(screen().rowText(y + 1, x, x + 2), "\xD4\xCD\xBE");
    EXPECT_EQ(screen().rowAttrs(y, x, x + 2), std::string(3, static_cast<char>(attr)));
    EXPECT_EQ(screen().rowAttrs(y + 1, x, x + 2), std::string(3, static_cast<char>(attr)));
  }

  bool color = true;
  testing::WatchedBackend script;
  // Where the glyph stood at each step's delay (the place it is about to leave).
  std::vector<Place> path;
};

TEST_F(SpriteTest, InitLeavesTheGlyphHiddenAtTheTopLeftWithBlankSavedCells) {
  THESPRITE.SOX = 30;
  THESPRITE.SODISPLAYED = true;
  THESPRITE.INIT();
  EXPECT_EQ(THESPRITE.SOX, 1);
  EXPECT_EQ(THESPRITE.SOY, 1);
  EXPECT_FALSE(THESPRITE.SODISPLAYED);
  EXPECT_EQ(THESPRITE.SOSTR1, "    ");
  EXPECT_EQ(THESPRITE.SOATT2, "\x1E\x1E\x1E\x1E");
  EXPECT_EQ(screen().at(1, 1), patternAt(1, 1));  // nothing drawn
}

TEST_F(SpriteTest, DrawCoversSixCellsAndEraseGivesThemBack) {
  showAt(10, 5);
  EXPECT_TRUE(THESPRITE.SODISPLAYED);
  expectGlyphAt(10, 5, 0x1E);
  expectPatternOutsideGlyph();
  THESPRITE.ERASE();
  EXPECT_FALSE(THESPRITE.SODISPLAYED);
  for (int col = 10; col <= 12; ++col) {
    EXPECT_EQ(screen().at(col, 5), patternAt(col, 5));
    EXPECT_EQ(screen().at(col, 6), patternAt(col, 6));
  }
}

TEST_F(SpriteTest, GlideFromTheCornerToTheCentreRunsDiagonallyThenRight) {
  showAt(1, 1);
  THESPRITE.MOVE(40, 12);
  EXPECT_EQ(script.clockMs, 780u);  // 39 steps of 20 ms
  ASSERT_EQ(path.size(), 39u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(path[i], Place(1 + i, 1 + i)) << "diagonal step " << i;
  for (int i = 11; i < 39; ++i) EXPECT_EQ(path[i], Place(1 + i, 12)) << "straight step " << i;
  EXPECT_EQ(THESPRITE.SOX, 40);
  EXPECT_EQ(THESPRITE.SOY, 12);
  EXPECT_TRUE(THESPRITE.SODISPLAYED);
  expectGlyphAt(40, 12, 0x1E);
  expectPatternOutsideGlyph();
  THESPRITE.ERASE();
  EXPECT_EQ(screen().at(40, 12), patternAt(40, 12));
  EXPECT_EQ(screen().at(42, 13), patternAt(42, 13));
}

struct MoveCase {
  Place from;
  Place to;       // as asked, before clamping
  Place end;
  Place firstStep;  // the glyph's place after its first step
  int steps;
};

std::ostream& operator<<(std::ostream& os, const MoveCase& c) {
  return os << "(" << c.from.first << "," << c.from.second << ") to (" << c.to.first << ","
            << c.to.second << ")";
}

class SpriteMoveTest : public SpriteTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SpriteMoveTest, EndsClampedAfterTheLongerDistanceInSteps) {
  const MoveCase& c = GetParam();
  showAt(static_cast<uint16_t>(c.from.first), static_cast<uint16_t>(c.from.second));
  THESPRITE.MOVE(static_cast<uint16_t>(c.to.first), static_cast<uint16_t>(c.to.second));
  EXPECT_EQ(Place(THESPRITE.SOX, THESPRITE.SOY), c.end);
  EXPECT_EQ(path.size(), static_cast<std::size_t>(c.steps));
  EXPECT_EQ(script.clockMs, 20u * static_cast<unsigned>(c.steps));
  if (path.size() > 1) {
    EXPECT_EQ(path[1], c.firstStep);
  }
  expectGlyphAt(c.end.first, c.end.second, 0x1E);
  expectPatternOutsideGlyph();
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SpriteMoveTest,
    ::testing::Values(MoveCase{{40, 12}, {40, 12}, {40, 12}, {0, 0}, 0},
                      MoveCase{{40, 12}, {38, 10}, {38, 10}, {39, 11}, 2},
                      MoveCase{{10, 10}, {0, 30}, {1, 24}, {9, 11}, 14},
                      MoveCase{{10, 5}, {200, 5}, {78, 5}, {11, 5}, 68},
                      MoveCase{{60, 20}, {20, 20}, {20, 20}, {59, 20}, 40},
                      MoveCase{{5, 20}, {5, 3}, {5, 3}, {5, 19}, 17},
                      MoveCase{{78, 24}, {1, 1}, {1, 1}, {77, 23}, 77}));

TEST_F(SpriteTest, MoveWhileHiddenChangesNothing) {
  THESPRITE.SOX = 20;
  THESPRITE.SOY = 8;
  THESPRITE.MOVE(60, 3);
  EXPECT_EQ(Place(THESPRITE.SOX, THESPRITE.SOY), Place(20, 8));
  EXPECT_EQ(script.clockMs, 0u);
  EXPECT_EQ(screen().at(20, 8), patternAt(20, 8));
  THESPRITE.DRAW();  // shows up at its old place
  expectGlyphAt(20, 8, 0x1E);
}

TEST_F(SpriteTest, ResaveTakesTheCurrentCellsAsWhatLiesBeneath) {
  showAt(40, 12);
  // Something cleared the screen under the shown glyph.
  FASTFILL(3, ' ', 12, 40, 0x07);
  FASTFILL(3, ' ', 13, 40, 0x07);
  THESPRITE.resaveUnderneath();
  THESPRITE.MOVE(30, 12);
  EXPECT_EQ(screen().rowText(12, 40, 42), "   ");
  EXPECT_EQ(screen().rowAttrs(13, 40, 42), "\x07\x07\x07");
}

class MonoSpriteTest : public SpriteTest {
 protected:
  void SetUp() override {
    color = false;
    SpriteTest::SetUp();
  }
};

TEST_F(MonoSpriteTest, GlyphIsLightGreyAndTheSavedAttributesComeBackUnchanged) {
  ASSERT_FALSE(USECOLOR());
  showAt(5, 5);
  expectGlyphAt(5, 5, 0x07);
  THESPRITE.MOVE(15, 9);
  expectGlyphAt(15, 9, 0x07);
  expectPatternOutsideGlyph();
}

}  // namespace
}  // namespace tavro
