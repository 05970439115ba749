#pragma once
// The PC speaker through the sound card: a tone from sound(hz) until
// nosound(), played as a square wave of that length. Never blocks the
// program: the device is opened without blocking on first use, and any
// failure (no ALSA library, no device, a full buffer) leaves it silent.

#include <chrono>
#include <cstdint>
#include <vector>

namespace tavro {

class ToneOutput {
 public:
  ToneOutput();
  ~ToneOutput();
  ToneOutput(const ToneOutput&) = delete;
  ToneOutput& operator=(const ToneOutput&) = delete;

  void start(unsigned hz);
  void stop();

  // True once a device has opened and taken a tone.
  bool played() const { return played_; }

 private:
  using Clock = std::chrono::steady_clock;
  bool open();
  void play(unsigned hz, unsigned ms);

  void* pcm_ = nullptr;  // the ALSA handle once a device is open
  bool failed_ = false;  // opening failed once; never tried again
  bool played_ = false;
  unsigned hz_ = 0;
  Clock::time_point since_{};
  std::vector<int16_t> samples_;
};

}  // namespace tavro
