#pragma once
// The root of the window toolkit's object families, the status codes they
// report, the construction status INITSTATUS, and a fixed-size ring queue.
//
// Object style: objects are default-constructed (often as globals) and then
// initialised by a method returning bool. A failed initialisation leaves its
// code in INITSTATUS. DONE releases only what exists, so a half-built object
// can always be destroyed, and calling it twice is harmless.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/tkheap.h"  // GETMEMCHECK, FREEMEMCHECK

namespace tavro {

// --- error classes, added to a code when a window reports it ---------------
inline constexpr uint16_t EPFATAL = 0;
inline constexpr uint16_t EPNONFATAL = 10000;
inline constexpr uint16_t EPWARNING = 20000;
inline constexpr uint16_t EPMESSAGE = 30000;

// --- error codes -------------------------------------------------------------
// DOS and run-time I/O codes that travel through the toolkit unchanged.
inline constexpr uint16_t ECFILENOTFOUND = 2;
inline constexpr uint16_t ECPATHNOTFOUND = 3;
inline constexpr uint16_t ECTOOMANYFILES = 4;
inline constexpr uint16_t ECACCESSDENIED = 5;
inline constexpr uint16_t ECOUTOFMEMORY = 8;
inline constexpr uint16_t ECREADPASTEND = 100;
inline constexpr uint16_t ECDISKFULL = 101;
inline constexpr uint16_t ECFILENOTOPEN = 103;
// Toolkit codes.
inline constexpr uint16_t ECQUEUEEMPTY = 2001;
inline constexpr uint16_t ECWINCOORDINATES = 8100;  // frame or window off the screen
inline constexpr uint16_t ECNOPICKITEMS = 8200;
inline constexpr uint16_t ECHELPINVALID = 8220;
inline constexpr uint16_t ECNOHELPFORTOPIC = 8221;
inline constexpr uint16_t ECBADPARAM = 8501;
inline constexpr uint16_t ECTABLEFULL = 8600;  // a command processor's key table has no room

// Status of the last failed initialisation (0 after a successful one that
// set it explicitly; initialisations never clear it on success).
extern uint16_t INITSTATUS;

class ROOT {
 public:
  ROOT() = default;
  virtual ~ROOT() = default;
  ROOT(const ROOT&) = default;
  ROOT& operator=(const ROOT&) = default;

  bool INIT() { return true; }
  virtual void DONE() {}
};

// A ring of elementCount slots of elementSize bytes, one slot always kept
// free: created for 20 elements it holds 19. Used as a stack at its tail
// (PUSHTAIL/POPTAIL) or as a queue (PUSHTAIL/POPHEAD).
//
// A push onto a full ring drops the oldest element. A pop from an empty ring
// leaves the element untouched and sets the status to
// EPNONFATAL + ECQUEUEEMPTY (12001); GETSTATUS returns and clears it.
// A ring created for 0 or 1 elements has no room at all: pushes are dropped.
class STATICQUEUE : public ROOT {
 public:
  STATICQUEUE() = default;
  ~STATICQUEUE() override;
  STATICQUEUE(const STATICQUEUE&) = delete;
  STATICQUEUE& operator=(const STATICQUEUE&) = delete;

  // Replaces any storage held before. False with INITSTATUS 8 when the
  // memory cannot be had (the queue is then empty with no room).
  bool INIT(uint16_t elementCount, uint16_t elementSize);
  void DONE() override;

  void PUSHTAIL(const void* element);
  void POPTAIL(void* element);       // the newest
  void POPHEAD(void* element);       // the oldest
  void PEEKTAIL(void* element);      // the newest, left in place
  uint16_t ELEMENTS() const;
  uint16_t CAPACITY() const { return slots_ > 0 ? static_cast<uint16_t>(slots_ - 1) : 0; }
  void CLEAR();
  uint16_t GETSTATUS();

 private:
  uint8_t* slot(uint16_t index) const { return data_ + std::size_t(index) * size_; }

  uint8_t* data_ = nullptr;
  uint16_t slots_ = 0;  // ring size including the free slot
  uint16_t size_ = 0;
  uint16_t head_ = 0;   // oldest element
  uint16_t tail_ = 0;   // one past the newest
  uint16_t status_ = 0;
};

// A typed face over STATICQUEUE for trivially copyable elements.
template <class T>
class StaticQueueOf {
 public:
  bool INIT(uint16_t elementCount) { return queue_.INIT(elementCount, sizeof(T)); }
  void DONE() { queue_.DONE(); }
  void PUSHTAIL(const T& element) { queue_.PUSHTAIL(&element); }
  void POPTAIL(T& element) { queue_.POPTAIL(&element); }
  void POPHEAD(T& element) { queue_.POPHEAD(&element); }
  uint16_t ELEMENTS() const { return queue_.ELEMENTS(); }
  void CLEAR() { queue_.CLEAR(); }
  uint16_t GETSTATUS() { return queue_.GETSTATUS(); }
  STATICQUEUE& raw() { return queue_; }

 private:
  STATICQUEUE queue_;
};

}  // namespace tavro
