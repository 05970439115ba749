#include "platform/tkheap.h"

#include <cstdlib>
#include <limits>

namespace tavro {

namespace {

constexpr std::size_t kDefaultBudget = std::numeric_limits<std::size_t>::max() / 4;
std::size_t budget = kDefaultBudget;
std::size_t inUse = 0;

}  // namespace

bool GETMEMCHECK(void*& p, std::size_t size) {
  p = nullptr;
  if (size > largestFreeBlock()) return false;
  p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) return false;
  inUse += size;
  return true;
}

void FREEMEMCHECK(void*& p, std::size_t size) {
  if (p == nullptr) return;
  std::free(p);
  p = nullptr;
  inUse -= size <= inUse ? size : inUse;
}

std::size_t largestFreeBlock() { return budget > inUse ? budget - inUse : 0; }

std::size_t heapInUse() { return inUse; }

void setHeapBudget(std::size_t bytes) { budget = bytes; }

void resetHeapBudget() { budget = kDefaultBudget; }

}  // namespace tavro
