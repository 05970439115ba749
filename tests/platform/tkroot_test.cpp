// The fixed-size ring: one slot kept free, oldest dropped when full, the
// empty-pop status, and memory shortage at creation.

#include <gtest/gtest.h>

#include "platform/tkheap.h"
#include "platform/tkroot.h"

namespace tavro {
namespace {

struct Place {
  uint16_t topic;
  uint8_t row;
};

TEST(StaticQueue, HoldsOneFewerThanItsSlotsAndDropsTheOldest) {
  StaticQueueOf<Place> q;
  ASSERT_TRUE(q.INIT(20));
  for (uint16_t t = 1; t <= 19; ++t) q.PUSHTAIL({t, static_cast<uint8_t>(t)});
  EXPECT_EQ(q.ELEMENTS(), 19);
  q.PUSHTAIL({20, 20});  // full: topic 1 goes
  EXPECT_EQ(q.ELEMENTS(), 19);
  Place p{};
  for (uint16_t t = 20; t >= 2; --t) {
    q.POPTAIL(p);
    EXPECT_EQ(p.topic, t);
    EXPECT_EQ(p.row, t);
  }
  EXPECT_EQ(q.GETSTATUS(), 0);
  p = {999, 9};
  q.POPTAIL(p);  // empty
  EXPECT_EQ(p.topic, 999) << "an empty pop leaves the element alone";
  EXPECT_EQ(q.GETSTATUS(), 12001);
  EXPECT_EQ(q.GETSTATUS(), 0) << "GETSTATUS clears";
  q.DONE();
}

TEST(StaticQueue, HeadAndTailWorkAcrossTheWrap) {
  STATICQUEUE q;
  ASSERT_TRUE(q.INIT(4, sizeof(int)));
  int v = 0;
  for (int round = 0; round < 5; ++round) {  // walk the ring round several times
    for (int k = 1; k <= 3; ++k) {
      int e = round * 10 + k;
      q.PUSHTAIL(&e);
    }
    q.POPHEAD(&v);
    EXPECT_EQ(v, round * 10 + 1);
    q.POPTAIL(&v);
    EXPECT_EQ(v, round * 10 + 3);
    q.PEEKTAIL(&v);
    EXPECT_EQ(v, round * 10 + 2);
    EXPECT_EQ(q.ELEMENTS(), 1);
    q.CLEAR();
    EXPECT_EQ(q.ELEMENTS(), 0);
  }
  EXPECT_EQ(q.GETSTATUS(), 0);
}

TEST(StaticQueue, WithoutRoomEveryPushIsDroppedAndEveryPopReportsEmpty) {
  STATICQUEUE q;
  ASSERT_TRUE(q.INIT(0, 8));
  EXPECT_EQ(q.CAPACITY(), 0);
  char e[8] = "abcdefg";
  q.PUSHTAIL(e);
  EXPECT_EQ(q.ELEMENTS(), 0);
  q.POPTAIL(e);
  EXPECT_EQ(q.GETSTATUS(), 12001);
  // Created again with room, it works; the old state is gone.
  ASSERT_TRUE(q.INIT(3, 8));
  q.PUSHTAIL(e);
  EXPECT_EQ(q.ELEMENTS(), 1);
  q.DONE();
  q.DONE();  // twice is harmless
  EXPECT_EQ(q.ELEMENTS(), 0);
}

TEST(StaticQueue, ShortMemoryFailsWithEightAndLeavesAnEmptyQueue) {
  setHeapBudget(heapInUse() + 100);
  STATICQUEUE q;
  INITSTATUS = 0;
  EXPECT_FALSE(q.INIT(20, 100));
  EXPECT_EQ(INITSTATUS, ECOUTOFMEMORY);
  int e = 1;
  q.PUSHTAIL(&e);
  EXPECT_EQ(q.ELEMENTS(), 0);
  resetHeapBudget();
  const std::size_t before = heapInUse();
  ASSERT_TRUE(q.INIT(20, 100));
  EXPECT_EQ(heapInUse(), before + 2000);
  q.DONE();
  EXPECT_EQ(heapInUse(), before);
}

}  // namespace
}  // namespace tavro
