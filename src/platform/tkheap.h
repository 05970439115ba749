#pragma once
// Checked allocation against a heap budget, so that running short of memory
// is a status the program can report and tests can provoke.

#include <cstddef>

namespace tavro {

// Allocates size bytes into p; false (p nil) when the budget cannot hold them.
bool GETMEMCHECK(void*& p, std::size_t size);
// Releases p if it is not nil, then makes it nil.
void FREEMEMCHECK(void*& p, std::size_t size);

template <class T>
bool GETMEMCHECK(T*& p, std::size_t size) {
  void* raw = nullptr;
  bool ok = GETMEMCHECK(raw, size);
  p = static_cast<T*>(raw);
  return ok;
}
template <class T>
void FREEMEMCHECK(T*& p, std::size_t size) {
  void* raw = p;
  FREEMEMCHECK(raw, size);
  p = nullptr;
}

// The largest block GETMEMCHECK can still hand out.
std::size_t largestFreeBlock();
std::size_t heapInUse();
// Sets the heap's total size; the default is large enough never to matter.
void setHeapBudget(std::size_t bytes);
void resetHeapBudget();

}  // namespace tavro
