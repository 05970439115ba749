#include "platform/tkroot.h"

#include <cstring>

#include "platform/tkheap.h"

namespace tavro {

uint16_t INITSTATUS = 0;

STATICQUEUE::~STATICQUEUE() { DONE(); }

bool STATICQUEUE::INIT(uint16_t elementCount, uint16_t elementSize) {
  DONE();
  if (elementCount < 2 || elementSize == 0) return true;  // no room at all
  void* p = nullptr;
  if (!GETMEMCHECK(p, std::size_t(elementCount) * elementSize)) {
    INITSTATUS = ECOUTOFMEMORY;
    return false;
  }
  data_ = static_cast<uint8_t*>(p);
  slots_ = elementCount;
  size_ = elementSize;
  return true;
}

void STATICQUEUE::DONE() {
  if (data_ != nullptr) FREEMEMCHECK(data_, std::size_t(slots_) * size_);
  data_ = nullptr;
  slots_ = size_ = head_ = tail_ = status_ = 0;
}

void STATICQUEUE::PUSHTAIL(const void* element) {
  if (data_ == nullptr) return;
  std::memcpy(slot(tail_), element, size_);
  tail_ = static_cast<uint16_t>((tail_ + 1) % slots_);
  if (tail_ == head_) head_ = static_cast<uint16_t>((head_ + 1) % slots_);  // dropped the oldest
}

void STATICQUEUE::POPTAIL(void* element) {
  if (ELEMENTS() == 0) {
    status_ = EPNONFATAL + ECQUEUEEMPTY;
    return;
  }
  tail_ = static_cast<uint16_t>((tail_ + slots_ - 1) % slots_);
  std::memcpy(element, slot(tail_), size_);
}

void STATICQUEUE::POPHEAD(void* element) {
  if (ELEMENTS() == 0) {
    status_ = EPNONFATAL + ECQUEUEEMPTY;
    return;
  }
  std::memcpy(element, slot(head_), size_);
  head_ = static_cast<uint16_t>((head_ + 1) % slots_);
}

void STATICQUEUE::PEEKTAIL(void* element) {
  if (ELEMENTS() == 0) {
    status_ = EPNONFATAL + ECQUEUEEMPTY;
    return;
  }
  std::memcpy(element, slot(static_cast<uint16_t>((tail_ + slots_ - 1) % slots_)), size_);
}

uint16_t STATICQUEUE::ELEMENTS() const {
  if (slots_ == 0) return 0;
  return static_cast<uint16_t>((tail_ + slots_ - head_) % slots_);
}

void STATICQUEUE::CLEAR() { head_ = tail_ = 0; }

uint16_t STATICQUEUE::GETSTATUS() {
  uint16_t s = status_;
  status_ = 0;
  return s;
}

}  // namespace tavro
