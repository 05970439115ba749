#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/tkheap.h"
#include "platform/tkstring.h"

namespace tavro {
namespace {

TEST(Strings, UpperCaseTrimAndCompare) {
  EXPECT_EQ(STUPCASE("c:\\dos \x84"), "C:\\DOS \x8E");
  EXPECT_EQ(TRIMSPACES("  c: \t "), "c: \t");
  EXPECT_EQ(TRIMSPACES("    "), "");
  EXPECT_EQ(CHARSTR('-', 3), "---");
  EXPECT_EQ(CHARSTR('-', -1), "");
  EXPECT_EQ(COMPUCSTRING("Files", "FILES"), CompareResult::Equal);
  EXPECT_EQ(COMPUCSTRING("File", "Files"), CompareResult::Less);
  EXPECT_EQ(COMPUCSTRING("b", "A"), CompareResult::Greater);
  EXPECT_EQ(LONG2STR(18221), "18221");
}

TEST(Cp437, EveryByteHasAPrintableGlyphAndTheWayBack) {
  for (int b = 1; b < 256; ++b) {
    char32_t u = cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_GE(u, U' ') << b;
    EXPECT_FALSE(u >= 0x7F && u < 0xA0) << b;  // no C1 control either
    auto back = unicodeToCp437(u);
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b);
    char a = cp437ToAscii(static_cast<uint8_t>(b));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << b;
  }
  EXPECT_EQ(cp437ToUnicode(0), U' ');
  EXPECT_EQ(cp437ToUnicode(10), U'\u25D9');
  EXPECT_EQ(cp437ToUnicode(13), U'\u266A');
  EXPECT_EQ(cp437ToUnicode(0xC9), U'\u2554');
  EXPECT_FALSE(unicodeToCp437(U'\u20AC').has_value());
}

TEST(Keys, CharactersGetTheirKeyboardScanCodes) {
  EXPECT_EQ(keyWordForChar('y'), YESLOWER);
  EXPECT_EQ(keyWordForChar('Y'), YESUPPER);
  EXPECT_EQ(keyWordForChar('n'), NOLOWER);
  EXPECT_EQ(keyWordForChar('\r'), ENTER);
  EXPECT_EQ(keyWordForChar(0x1B), ESCAPE);
  EXPECT_EQ(keyWordForChar('\t'), TAB);
  EXPECT_EQ(ctrlKey('c'), 0x2E03);
  EXPECT_EQ(keyWordForChar(':'), 0x273A);
  EXPECT_EQ(keyWordForChar(0xE1), 0x00E1);  // no key of its own, whatever the locale
  EXPECT_EQ(ctrlKey('?'), 0);
}

TEST(Heap, BudgetGivesTheLargestFreeBlock) {
  setHeapBudget(heapInUse() + 100);
  void* a = nullptr;
  EXPECT_FALSE(GETMEMCHECK(a, 101));
  EXPECT_EQ(a, nullptr);
  ASSERT_TRUE(GETMEMCHECK(a, 60));
  EXPECT_EQ(largestFreeBlock(), 40u);
  FREEMEMCHECK(a, 60);
  EXPECT_EQ(a, nullptr);
  FREEMEMCHECK(a, 60);  // a nil pointer is skipped
  EXPECT_EQ(largestFreeBlock(), 100u);
  resetHeapBudget();
}

}  // namespace
}  // namespace tavro
