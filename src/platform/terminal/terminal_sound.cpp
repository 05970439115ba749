#include "platform/terminal/terminal_sound.h"

#include <dlfcn.h>

#include <algorithm>

namespace tavro {

namespace {

constexpr unsigned kRate = 44100;
constexpr unsigned kMaxToneMs = 1000;  // a tone left on is cut off here
constexpr int16_t kAmplitude = 6000;   // a quarter of full scale: a click, not a blast

// The few entry points of the sound library we use, looked up when the
// first tone is played so that a start never loads it. The constants are
// the library's stable ABI values.
constexpr int kStreamPlayback = 0;
constexpr int kOpenNonblock = 1;
constexpr int kFormatS16Le = 2;
constexpr int kAccessRwInterleaved = 3;

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

struct Alsa {
  int (*errorSetHandler)(ErrorHandler) = nullptr;
  int (*pcmOpen)(void**, const char*, int, int) = nullptr;
  int (*pcmClose)(void*) = nullptr;
  int (*pcmSetParams)(void*, int, int, unsigned, unsigned, int, unsigned) = nullptr;
  int (*swParamsMalloc)(void**) = nullptr;
  void (*swParamsFree)(void*) = nullptr;
  int (*swParamsCurrent)(void*, void*) = nullptr;
  int (*swParamsSetStartThreshold)(void*, void*, unsigned long) = nullptr;
  int (*swParams)(void*, void*) = nullptr;
  long (*pcmWritei)(void*, const void*, unsigned long) = nullptr;
  int (*pcmRecover)(void*, int, int) = nullptr;
};

template <typename F>
bool bind(void* lib, const char* name, F& fn) {
  fn = reinterpret_cast<F>(dlsym(lib, name));
  return fn != nullptr;
}

// Null when the library is not installed or lacks a function; loaded once.
const Alsa* alsa() {
  static const Alsa* loaded = []() -> const Alsa* {
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    static Alsa a;
    bool ok = bind(lib, "snd_lib_error_set_handler", a.errorSetHandler) && bind(lib, "snd_pcm_open", a.pcmOpen) &&
              bind(lib, "snd_pcm_close", a.pcmClose) && bind(lib, "snd_pcm_set_params", a.pcmSetParams) &&
              bind(lib, "snd_pcm_sw_params_malloc", a.swParamsMalloc) &&
              bind(lib, "snd_pcm_sw_params_free", a.swParamsFree) &&
              bind(lib, "snd_pcm_sw_params_current", a.swParamsCurrent) &&
              bind(lib, "snd_pcm_sw_params_set_start_threshold", a.swParamsSetStartThreshold) &&
              bind(lib, "snd_pcm_sw_params", a.swParams) && bind(lib, "snd_pcm_writei", a.pcmWritei) &&
              bind(lib, "snd_pcm_recover", a.pcmRecover);
    if (!ok) {
      dlclose(lib);
      return nullptr;
    }
    return &a;
  }();
  return loaded;
}

// The library reports errors on standard error, which is our screen.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

ToneOutput::ToneOutput() = default;

ToneOutput::~ToneOutput() {
  if (pcm_) alsa()->pcmClose(pcm_);
}

void ToneOutput::start(unsigned hz) {
  if (hz_ != 0) stop();
  hz_ = hz;
  since_ = Clock::now();
}

void ToneOutput::stop() {
  if (hz_ == 0) return;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since_).count();
  unsigned length = static_cast<unsigned>(std::clamp<long long>(ms, 1, kMaxToneMs));
  unsigned hz = hz_;
  hz_ = 0;
  play(hz, length);
}

bool ToneOutput::open() {
  if (pcm_) return true;
  if (failed_) return false;
  failed_ = true;
  const Alsa* a = alsa();
  if (!a) return false;
  a->errorSetHandler(quietAlsa);
  void* pcm = nullptr;
  if (a->pcmOpen(&pcm, "default", kStreamPlayback, kOpenNonblock) < 0) return false;
  // Half a second of buffer; playing starts with the first sample written.
  void* sw = nullptr;
  bool ok = a->pcmSetParams(pcm, kFormatS16Le, kAccessRwInterleaved, 1, kRate, 1, 500000) == 0 &&
            a->swParamsMalloc(&sw) == 0;
  if (ok) {
    ok = a->swParamsCurrent(pcm, sw) == 0 && a->swParamsSetStartThreshold(pcm, sw, 1) == 0 &&
         a->swParams(pcm, sw) == 0;
    a->swParamsFree(sw);
  }
  if (!ok) {
    a->pcmClose(pcm);
    return false;
  }
  pcm_ = pcm;
  failed_ = false;
  return true;
}

void ToneOutput::play(unsigned hz, unsigned ms) {
  if (hz < 20 || hz > 20000 || !open()) return;
  const Alsa* a = alsa();
  std::size_t frames = kRate * ms / 1000;
  samples_.resize(frames);
  // Square wave: the sign of each half period, as the speaker moves.
  for (std::size_t i = 0; i < frames; ++i) {
    bool high = (2 * hz * i / kRate) % 2 == 0;
    samples_[i] = high ? kAmplitude : static_cast<int16_t>(-kAmplitude);
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    long n = a->pcmWritei(pcm_, samples_.data(), frames);
    if (n >= 0) {
      played_ = true;
      return;
    }
    // After the last tone ran out the device is in underrun; start it again.
    if (a->pcmRecover(pcm_, static_cast<int>(n), 1) < 0) return;
  }
}

}  // namespace tavro
