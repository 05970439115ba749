#include "platform/terminal/terminal_backend.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/keys.h"
#include "platform/term_colors.h"
#include "platform/term_glyphs.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_guard.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_probe.h"
#include "platform/terminal/terminal_sound.h"

// Last: the screen library's key macros would clash with our key names.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace tavro {

namespace {

// Button presses only (1000), reported in the SGR form (1006).
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1000l";

bool present(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1) && *capability;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Terminals that report clicks as xterm does, whatever their terminfo says.
bool xtermLike(const std::string& term) {
  static const char* const kFamilies[] = {"xterm", "rxvt", "urxvt", "screen", "tmux", "alacritty",
                                          "kitty", "foot", "st-", "wezterm", "konsole", "gnome",
                                          "vte", "putty", "mlterm", "iterm"};
  if (term == "st") return true;
  for (const char* family : kFamilies) {
    if (startsWith(term, family)) return true;
  }
  return false;
}

void writeAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

bool terminalSize(int& cols, int& rows) {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  cols = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

// Keys are the program's: no signals from Ctrl-C, Ctrl-Z or Ctrl-\, no
// flow control from Ctrl-S and Ctrl-Q, Enter as CR, nothing echoed.
termios rawModes(termios t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
  t.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | IEXTEN | ECHO | ECHONL);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

class TerminalBackend;
TerminalBackend* live = nullptr;
void leaveAtExit();

class TerminalBackend final : public Backend {
 public:
  struct Config {
    bool utf8 = true;
    bool mouse = false;
    bool altScreen = false;
    std::string cursorNormal;  // the terminal's bytes that show the cursor
    TerminalDisplay::Setup display;
  };

  TerminalBackend(SCREEN* screen, const Config& config)
      : screen_(screen),
        config_(config),
        display_(config.display),
        input_(STDIN_FILENO, config.utf8),
        epoch_(Clock::now()) {
    int cols = COLS, rows = LINES;
    terminalSize(cols, rows);
    display_.resize(cols, rows);
    // The first update enters the alternate screen and clears it; a
    // terminal that saves its modes with the normal screen then saves them
    // as found, before any are changed.
    wnoutrefresh(stdscr);
    doupdate();
    // Until it has been suspended and resumed once, the screen library
    // flushes at every cursor move; after that a frame is one write.
    endwin();
    wnoutrefresh(stdscr);
    doupdate();
    if (config_.mouse) writeAll(STDOUT_FILENO, kMouseOn);
    live = this;
    static bool hooked = false;
    if (!hooked) hooked = std::atexit(leaveAtExit) == 0;
  }

  ~TerminalBackend() override { shutdown(true); }

  ConsoleStart start() const override {
    ConsoleStart s;
    s.color = config_.display.depth != ColorDepth::Mono;
    s.mode = s.color ? 3 : 7;
    s.font8x8 = false;
    s.attr = 0x07;
    s.cursor = CursorState{1, 1, CursorShape::Normal};
    s.drive = 'C';
    s.mouse = config_.mouse;
    return s;
  }

  void present(VirtualScreen& screen, const CursorState& cursor) override {
    if (unsigned seen = terminal_guard::takeResize()) remeasure(seen);
    if (!display_.fits()) waitUntilFits();
    display_.draw(screen, cursor);
    shown_ = screen;
    shown_.clearDirty();
    cursor_ = cursor;
    screen.clearDirty();
  }

  InputEvent waitEvent() override {
    while (ready_.empty()) {
      follow(input_.pump(-1, terminal_guard::resizeFd()));
      collect();
    }
    InputEvent ev = ready_.front();
    ready_.pop_front();
    return ev;
  }

  bool eventPending() override {
    if (ready_.empty()) {
      follow(input_.pump(0, terminal_guard::resizeFd()));
      collect();
    }
    return !ready_.empty();
  }

  void delay(unsigned ms) override {
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (true) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) return;
      follow(input_.pump(static_cast<int>(left), terminal_guard::resizeFd()));
      collect();
    }
  }

  uint64_t nowMs() const override {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - epoch_).count());
  }

  void sound(unsigned hz) override { tone_.start(hz); }
  void nosound() override { tone_.stop(); }

  // Puts the terminal back; with `showLast`, the last screen shown stays
  // readable on the normal screen.
  void shutdown(bool showLast) {
    if (!active_) return;
    active_ = false;
    if (live == this) live = nullptr;
    terminal_guard::disarm();
    if (config_.mouse) writeAll(STDOUT_FILENO, kMouseOff);
    display_.release();
    curs_set(1);
    endwin();
    delscreen(screen_);
    // Once more on the normal screen, for terminals that keep the cursor's
    // visibility apart for each screen.
    writeAll(STDOUT_FILENO, config_.cursorNormal);
    terminal_guard::remove();
    if (showLast && config_.altScreen) {
      std::string text;
      for (const std::string& line : screenTextLines(shown_, config_.utf8)) text += line + "\n";
      writeAll(STDOUT_FILENO, text);
    }
  }

 private:
  using Clock = std::chrono::steady_clock;

  // The user's way out of the program or the terminal's end: restore and
  // stop with exit code 0.
  [[noreturn]] void leave() {
    shutdown(false);
    std::exit(0);
  }

  void follow(TerminalInput::Wake wake) {
    if (wake == TerminalInput::Wake::Closed) leave();
    unsigned seen = wake == TerminalInput::Wake::Resize ? terminal_guard::takeResize() : 0;
    if (seen) {
      remeasure(seen);
      if (!display_.fits()) waitUntilFits();
      display_.draw(shown_, cursor_, true);
    }
  }

  void remeasure(unsigned seen) {
    if (seen & terminal_guard::kContinued) {
      // The stop left the terminal with normal attributes and the cursor
      // shown; the library must believe so too, or it skips what it thinks
      // is already there.
      vid_attr(A_NORMAL, 0, nullptr);
      curs_set(1);
    }
    int cols = COLS, rows = LINES;
    if (terminalSize(cols, rows)) resizeterm(rows, cols);
    display_.resize(cols, rows);
    display_.invalidate();
  }

  // Shows the request to enlarge the terminal until it is large enough.
  // Input meanwhile is dropped, except Ctrl-C, which leaves.
  void waitUntilFits() {
    display_.drawRequest();
    while (!display_.fits()) {
      TerminalInput::Wake wake = input_.pump(-1, terminal_guard::resizeFd());
      if (wake == TerminalInput::Wake::Closed) leave();
      while (input_.hasEvent()) {
        InputEvent ev = input_.take();
        if (ev.kind == InputEvent::Kind::Key && ev.key == ctrlKey('c')) leave();
      }
      unsigned seen = wake == TerminalInput::Wake::Resize ? terminal_guard::takeResize() : 0;
      if (seen) {
        remeasure(seen);
        if (!display_.fits()) display_.drawRequest();
      }
    }
  }

  // Moves decoded events to the ready queue; clicks get screen places.
  void collect() {
    while (input_.hasEvent()) {
      InputEvent ev = input_.take();
      if (ev.kind == InputEvent::Kind::Mouse) {
        if (!config_.mouse) continue;
        ev.col -= display_.colOffset();
        ev.row -= display_.rowOffset();
        if (ev.col < 1 || ev.col > kScreenCols || ev.row < 1 || ev.row > kScreenRows) continue;
      }
      ready_.push_back(ev);
    }
  }

  SCREEN* screen_;
  Config config_;
  TerminalDisplay display_;
  TerminalInput input_;
  ToneOutput tone_;
  std::deque<InputEvent> ready_;
  VirtualScreen shown_;
  CursorState cursor_{1, 1, CursorShape::Hidden};
  Clock::time_point epoch_;
  bool active_ = true;
};

void leaveAtExit() {
  if (live) live->shutdown(true);
}

}  // namespace

std::unique_ptr<Backend> makeTerminalBackend(std::string& error) {
  if (!::isatty(STDIN_FILENO)) {
    error = "standard input is not a terminal; run this program in a terminal";
    return nullptr;
  }
  if (!::isatty(STDOUT_FILENO)) {
    error = "standard output is not a terminal; run this program in a terminal";
    return nullptr;
  }
  const char* termEnv = std::getenv("TERM");
  std::string term = termEnv ? termEnv : "";
  if (term.empty()) {
    error = "TERM is not set; set it to the terminal's type (for example xterm)";
    return nullptr;
  }
  if (term == "dumb") {
    error = "the terminal type \"dumb\" cannot show a full screen";
    return nullptr;
  }

  switch (probeTerminfo(term, STDOUT_FILENO)) {
    case TerminfoProbe::Unknown:
      error = "the terminal type \"" + term + "\" is not known to terminfo";
      return nullptr;
    case TerminfoProbe::NoCursorMotion:
      error = "the terminal type \"" + term + "\" cannot move the cursor";
      return nullptr;
    case TerminfoProbe::Usable:
      break;
  }

  std::setlocale(LC_CTYPE, "");
  bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  // Without UTF-8 only ASCII and line-drawing characters are sent; the C
  // locale keeps the character classes of the other bytes out of the way.
  if (!utf8) std::setlocale(LC_CTYPE, "C");

  termios found{};
  if (::tcgetattr(STDOUT_FILENO, &found) != 0) {
    error = "the terminal's modes cannot be read";
    return nullptr;
  }
  if (!terminal_guard::install()) {
    error = "the terminal cannot be watched for resizing";
    return nullptr;
  }
  SCREEN* screen = newterm(term.c_str(), stdout, stdin);
  if (screen == nullptr) {
    terminal_guard::remove();
    error = "the terminal type \"" + term + "\" cannot be set up";
    return nullptr;
  }
  set_term(screen);

  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  typeahead(-1);  // finish every frame, even with keys waiting
  idlok(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  // On top of the library's own modes, which may also have changed output
  // processing for its cursor movement.
  termios working = found;
  ::tcgetattr(STDOUT_FILENO, &working);
  working = rawModes(working);
  ::tcsetattr(STDOUT_FILENO, TCSADRAIN, &working);
  def_prog_mode();

  TerminalBackend::Config config;
  config.utf8 = utf8;
  config.display.utf8 = utf8;
  config.display.depth = colorDepthFor(tigetnum("colors"), std::getenv("NO_COLOR") != nullptr);
  if (config.display.depth != ColorDepth::Mono) {
    if (start_color() == OK) {
      config.display.colorPairs = COLOR_PAIRS;
      config.display.depth = colorDepthFor(COLORS, false);
    } else {
      config.display.depth = ColorDepth::Mono;
    }
  }
  config.display.canBlink = present(tigetstr("blink"));
  config.mouse = present(tigetstr("kmous")) || xtermLike(term);
  config.altScreen = present(tigetstr("smcup"));

  std::string leaveBytes = config.mouse ? kMouseOff : "";
  std::string enterBytes = terminal_guard::withoutPadding(tigetstr("smcup"));
  if (config.mouse) enterBytes += kMouseOn;
  config.cursorNormal = terminal_guard::withoutPadding(tigetstr("cnorm"));
  for (const char* cap : {"sgr0", "op", "cnorm", "rmcup", "cnorm"}) {
    leaveBytes += terminal_guard::withoutPadding(tigetstr(cap));
  }
  terminal_guard::arm(STDOUT_FILENO, found, leaveBytes, working, enterBytes);
  return std::make_unique<TerminalBackend>(screen, config);
}

}  // namespace tavro
