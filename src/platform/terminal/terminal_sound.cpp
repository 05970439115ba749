#include "platform/terminal/terminal_sound.h"

#include <algorithm>

#ifdef TAVRO_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace tavro {

namespace {

constexpr unsigned kRate = 44100;
constexpr unsigned kMaxToneMs = 1000;  // a tone left on is cut off here
constexpr int16_t kAmplitude = 6000;   // a quarter of full scale: a click, not a blast

#ifdef TAVRO_HAVE_ALSA
// The library reports errors on standard error, which is our screen.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

}  // namespace

ToneOutput::ToneOutput() = default;

ToneOutput::~ToneOutput() {
#ifdef TAVRO_HAVE_ALSA
  if (pcm_) snd_pcm_close(static_cast<snd_pcm_t*>(pcm_));
#endif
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
#ifdef TAVRO_HAVE_ALSA
  if (pcm_) return true;
  if (failed_) return false;
  failed_ = true;
  snd_lib_error_set_handler(quietAlsa);
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
  // Half a second of buffer; playing starts with the first sample written.
  snd_pcm_sw_params_t* sw = nullptr;
  bool ok = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                               500000) == 0 &&
            snd_pcm_sw_params_malloc(&sw) == 0;
  if (ok) {
    ok = snd_pcm_sw_params_current(pcm, sw) == 0 && snd_pcm_sw_params_set_start_threshold(pcm, sw, 1) == 0 &&
         snd_pcm_sw_params(pcm, sw) == 0;
    snd_pcm_sw_params_free(sw);
  }
  if (!ok) {
    snd_pcm_close(pcm);
    return false;
  }
  pcm_ = pcm;
  failed_ = false;
  return true;
#else
  return false;
#endif
}

void ToneOutput::play(unsigned hz, unsigned ms) {
  if (hz < 20 || hz > 20000 || !open()) return;
#ifdef TAVRO_HAVE_ALSA
  auto* pcm = static_cast<snd_pcm_t*>(pcm_);
  std::size_t frames = kRate * ms / 1000;
  samples_.resize(frames);
  // Square wave: the sign of each half period, as the speaker moves.
  for (std::size_t i = 0; i < frames; ++i) {
    bool high = (2 * hz * i / kRate) % 2 == 0;
    samples_[i] = high ? kAmplitude : static_cast<int16_t>(-kAmplitude);
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    snd_pcm_sframes_t n = snd_pcm_writei(pcm, samples_.data(), frames);
    if (n >= 0) {
      played_ = true;
      return;
    }
    // After the last tone ran out the device is in underrun; start it again.
    if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) return;
  }
#endif
}

}  // namespace tavro
