#include "bench_window.h"

#include "platform/keys.h"
#include "platform/tkcolor.h"
#include "platform/tkframe.h"

namespace tavro::bench {

namespace {

constexpr int kLeft = 8, kTop = 3, kRight = 71, kBottom = 21;
constexpr int kInteriorWidth = kRight - kLeft + 1;
constexpr int kInteriorHeight = kBottom - kTop + 1;

int& errorCount() {
  static int count = 0;
  return count;
}

void countError(uint8_t /*unit*/, uint16_t& /*code*/, const std::string& /*message*/) {
  ++errorCount();
}

// Blue text window with a cyan frame, the tutorial's look; every pair colour
// first, monochrome second.
COLORSET benchColors() {
  COLORSET c{};
  auto* bytes = reinterpret_cast<uint8_t*>(&c);
  for (std::size_t i = 0; i < sizeof c; i += 2) {
    bytes[i] = 0x1E;
    bytes[i + 1] = 0x07;
  }
  c.FRAMECOLOR = 0x13;
  c.HEADERCOLOR = 0x30;
  c.SHADOWCOLOR = 0x08;
  c.SCROLLBARCOLOR = 0x13;
  c.SLIDERCOLOR = 0x03;
  c.SELITEMCOLOR = 0x3E;
  c.FLEXAHELPCOLOR = 0x1B;
  c.FLEXBHELPCOLOR = 0x1C;
  c.FLEXCHELPCOLOR = 0x13;
  c.UNSELXREFCOLOR = 0x1F;
  c.SELXREFCOLOR = 0x5F;
  return c;
}

}  // namespace

BenchWindow::BenchWindow(const std::string& helpFile) {
  backend.install();
  initHelpCommands();
  const COLORSET colors = benchColors();
  if (!win.INITCUSTOM(kLeft, kTop, kRight, kBottom, colors, WBORDERED | WCLEAR, helpFile,
                      PICKSNAKING)) {
    return;
  }
  win.SETERRORPROC(countError);
  errorCount() = 0;
  win.WFRAME.ADDHEADER(" Index ", HETC);
  win.ADDTOPICHEADER(1, 60, HETC);
  win.ADDMOREHELPHEADER(" Page Up/Page Down ", HEBR, "Page Up", "Page Down", "/", 2, 10, 9);
  FRAME& index = win.WFRAME;
  FRAME& topic = win.HWFRAME;
  topic.ADDHEADER(" ESC = Back ", HETL);
  index.ADDHEADER(" ESC = Back ", HETL);
  topic.ADDHEADER(" F1 = Index ", HEBL);
  topic.ADDHEADER(" F10 = Quit ", HETR);
  index.ADDHEADER(" F10 = Quit ", HETR);
  index.ADDCUSTOMSHADOW(176, FRBB, 2, 1, kInteriorWidth + 2, 1, 7, 7);
  index.ADDCUSTOMSHADOW(176, FRRR, 1, 1, 2, kInteriorHeight + 2, 7, 7);
  topic.ADDCUSTOMSHADOW(177, FRBB, 2, 1, kInteriorWidth + 2, 1, 7, 7);
  topic.ADDCUSTOMSHADOW(177, FRRR, 1, 1, 2, kInteriorHeight + 2, 7, 7);
  topic.ADDCUSTOMSCROLLBAR(FRRR, 0, 2147483647L, 1, 1, 32, 219, colors);
  index.ADDCUSTOMSCROLLBAR(FRBB, 0, 2147483647L, 1, 1, 32, 219, colors);
  ok_ = true;
}

BenchWindow::~BenchWindow() { win.DONE(); }

int BenchWindow::errors() const { return errorCount(); }

void BenchWindow::run(const std::vector<uint16_t>& keys) {
  for (uint16_t k : keys) backend.key(k);
  backend.key(ESCAPE);
  win.PROCESS();
}

void BenchWindow::show(uint16_t topic) {
  win.SETTOPIC(topic);
  run({});
}

std::vector<uint16_t> repeat(int n, uint16_t key) {
  return std::vector<uint16_t>(static_cast<std::size_t>(n > 0 ? n : 0), key);
}

void append(std::vector<uint16_t>& to, const std::vector<uint16_t>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

std::vector<uint16_t> harnessMix() {
  std::vector<uint16_t> keys;
  for (int round = 0; round < 20; ++round) {
    append(keys, repeat(24, DOWNARROW));
    keys.push_back(PAGEDOWN);
    append(keys, repeat(24, UPARROW));
    keys.push_back(PAGEUP);
  }
  return keys;
}

}  // namespace tavro::bench
