// The frame writer's bytes, played on a small model terminal that reads
// readable stand-ins for the sequences: after every frame the model must
// show exactly the screen, and cheap frames must stay cheap.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/term_frame.h"

namespace tavro {
namespace {

FrameCaps tokenCaps(ColorDepth depth) {
  FrameCaps caps;
  caps.depth = depth;
  caps.canBlink = true;
  caps.clear = "{clear}";
  caps.reset = "{0}";
  caps.bold = "{bold}";
  caps.blink = "{blink}";
  caps.reverse = "{rev}";
  caps.underline = "{ul}";
  caps.cursorAddress = [](int r, int c) { return "{@" + std::to_string(r) + "," + std::to_string(c) + "}"; };
  caps.foreground = [](int c) { return "{f" + std::to_string(c) + "}"; };
  caps.background = [](int c) { return "{b" + std::to_string(c) + "}"; };
  caps.scrollRegion = [](int t, int b) { return "{csr" + std::to_string(t) + "," + std::to_string(b) + "}"; };
  caps.scrollForward = "{ind}";
  caps.scrollReverse = "{ri}";
  return caps;
}

// What a terminal cell shows: the character and the renditions it was drawn with.
struct Shown {
  char32_t ch = U' ';
  TermStyle style;  // colours -1: the terminal's own
  friend bool operator==(const Shown&, const Shown&) = default;
};

class ModelTerminal {
 public:
  ModelTerminal(int cols, int rows)
      : cols_(cols), rows_(rows), cells_(static_cast<std::size_t>(cols * rows)), bottom_(rows - 1) {}

  // Plays `bytes`; false, with `error` set, on anything a real terminal
  // would not do as the writer expects.
  bool play(const std::string& bytes, std::string& error) {
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes[i] == '{') {
        std::size_t end = bytes.find('}', i);
        if (end == std::string::npos) return fail(error, "unfinished sequence");
        if (!sequence(bytes.substr(i + 1, end - i - 1), error)) return false;
        i = end + 1;
        continue;
      }
      char32_t u = 0;
      unsigned char b = static_cast<unsigned char>(bytes[i]);
      int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : 2;
      u = extra == 0 ? b : extra == 1 ? (b & 0x1F) : (b & 0x0F);
      for (int k = 1; k <= extra; ++k) u = (u << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      i += static_cast<std::size_t>(extra) + 1;
      if (col_ >= cols_) return fail(error, "a character past the last column");
      at(row_, col_) = Shown{u, pen_};
      ++col_;
    }
    return true;
  }

  const Shown& at(int r, int c) const { return cells_[static_cast<std::size_t>(r * cols_ + c)]; }

 private:
  Shown& at(int r, int c) { return cells_[static_cast<std::size_t>(r * cols_ + c)]; }
  static bool fail(std::string& error, const std::string& what) {
    error = what;
    return false;
  }
  void scroll(int dir) {
    if (dir > 0) {
      for (int r = top_; r < bottom_; ++r)
        for (int c = 0; c < cols_; ++c) at(r, c) = at(r + 1, c);
    } else {
      for (int r = bottom_; r > top_; --r)
        for (int c = 0; c < cols_; ++c) at(r, c) = at(r - 1, c);
    }
    // The new line takes the current background, as on terminals that erase so.
    for (int c = 0; c < cols_; ++c) at(dir > 0 ? bottom_ : top_, c) = Shown{U' ', TermStyle{-1, pen_.bg}};
  }
  bool sequence(const std::string& s, std::string& error) {
    int a = 0, b = 0;
    if (s == "clear") {
      for (Shown& cell : cells_) cell = Shown{U' ', TermStyle{-1, pen_.bg}};
      row_ = col_ = 0;
    } else if (s == "0") {
      pen_ = TermStyle{};
    } else if (s == "bold") {
      pen_.bold = true;
    } else if (s == "blink") {
      pen_.blink = true;
    } else if (s == "rev") {
      pen_.reverse = true;
    } else if (s == "ul") {
      pen_.underline = true;
    } else if (std::sscanf(s.c_str(), "@%d,%d", &a, &b) == 2) {
      if (a < 0 || a >= rows_ || b < 0 || b >= cols_) return fail(error, "cursor off the terminal: " + s);
      row_ = a;
      col_ = b;
    } else if (std::sscanf(s.c_str(), "f%d", &a) == 1) {
      pen_.fg = a;
    } else if (std::sscanf(s.c_str(), "b%d", &a) == 1) {
      pen_.bg = a;
    } else if (std::sscanf(s.c_str(), "csr%d,%d", &a, &b) == 2) {
      if (a < 0 || b >= rows_ || a >= b) return fail(error, "bad region: " + s);
      top_ = a;
      bottom_ = b;
      row_ = col_ = 0;  // setting the region homes the cursor
    } else if (s == "ind") {
      if (row_ == bottom_) scroll(1); else if (row_ < rows_ - 1) ++row_;
    } else if (s == "ri") {
      if (row_ == top_) scroll(-1); else if (row_ > 0) --row_;
    } else {
      return fail(error, "unknown sequence: " + s);
    }
    return true;
  }

  int cols_, rows_;
  std::vector<Shown> cells_;
  int row_ = 0, col_ = 0;
  int top_ = 0, bottom_;
  TermStyle pen_;
};

// The model shows the screen at the offset, and blanks in the terminal's
// own colours around it.
void expectShows(const ModelTerminal& term, const VirtualScreen& screen, ColorDepth depth, int cols, int rows,
                 int colOffset, int rowOffset) {
  int wrong = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      int sr = r - rowOffset, sc = c - colOffset;
      Shown want;
      if (sr >= 0 && sr < kScreenRows && sc >= 0 && sc < kScreenCols) {
        const Cell& cell = screen.at(sc + 1, sr + 1);
        want.style = styleForAttr(cell.attr, depth, true);
        want.ch = want.style.hidden ? U' ' : cp437ToUnicode(cell.ch);
        want.style.hidden = false;
      }
      const Shown& got = term.at(r, c);
      bool same = got.ch == want.ch && (want.ch == U' ' && want.style.bg < 0 ? got.style.bg < 0 : got.style == want.style);
      if (!same && ++wrong <= 3) {
        ADD_FAILURE() << "terminal row " << r << " col " << c << ": shows U+" << std::hex << int(got.ch) << " "
                      << got.style << ", want U+" << int(want.ch) << " " << want.style;
      }
    }
  }
}

void writeText(VirtualScreen& s, int row, const std::string& text, uint8_t attr) {
  for (std::size_t i = 0; i < text.size() && i < kScreenCols; ++i)
    s.put(static_cast<int>(i) + 1, row, Cell{static_cast<uint8_t>(text[i]), attr});
}

// A window of numbered lines with a frame and a scroll mark, as a reader shows.
void drawWindow(VirtualScreen& s, int first, int mark) {
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string line = "\xB3 line " + std::to_string(first + row) + " of the text, with words that fill it";
    line.resize(kScreenCols - 1, ' ');
    line += row == mark ? '\xDB' : '\xB3';
    writeText(s, row, line, row == 1 || row == kScreenRows ? 0x70 : 0x1E);
  }
}

struct FrameRun {
  FrameWriter writer;
  ModelTerminal term;
  VirtualScreen screen;
  ColorDepth depth;
  int cols, rows, colOffset, rowOffset;
  std::string last;

  FrameRun(ColorDepth d, int c = kScreenCols, int r = kScreenRows)
      : writer(tokenCaps(d)), term(c, r), depth(d), cols(c), rows(r),
        colOffset(c > kScreenCols ? (c - kScreenCols) / 2 : 0), rowOffset(r > kScreenRows ? (r - kScreenRows) / 2 : 0) {
    writer.setGeometry(cols, rows, colOffset, rowOffset);
  }
  void frame(int col = 1, int row = 1) {
    last.clear();
    writer.render(screen, false, col, row, last);
    screen.clearDirty();
    std::string error;
    ASSERT_TRUE(term.play(last, error)) << error;
    expectShows(term, screen, depth, cols, rows, colOffset, rowOffset);
  }
};

std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

TEST(FrameWriter, FirstFrameClearsAndPaintsEveryCellWithColoursSetOnce) {
  FrameRun run(ColorDepth::Xterm256);
  run.frame();
  EXPECT_EQ(run.last.rfind("{0}{clear}", 0), 0u) << run.last.substr(0, 40);
  EXPECT_EQ(count(run.last, "{f"), 1u);
  EXPECT_EQ(count(run.last, "{b"), 1u);
  run.frame();
  EXPECT_EQ(run.last, "") << "an unchanged screen with the cursor in place costs nothing";
}

TEST(FrameWriter, SendsOnlyChangedCellsAndOnlyTheColourThatChanged) {
  FrameRun run(ColorDepth::Xterm256);
  writeText(run.screen, 3, "abc", 0x1E);
  run.frame();
  run.screen.put(2, 3, Cell{'X', 0x1F});
  run.screen.put(3, 3, Cell{'c', 0x1E});  // as it was: not sent
  run.screen.put(4, 3, Cell{'Z', 0x1E});  // the foreground alone changes
  run.frame(2, 3);
  EXPECT_EQ(run.last, "{@2,1}{f" + std::to_string(xterm256ForPc(15)) + "}{b" + std::to_string(xterm256ForPc(1)) +
                          "}X{@2,3}{f" + std::to_string(xterm256ForPc(14)) + "}Z{@2,1}");
  run.screen.put(10, 5, Cell{'Y', 0x4E});  // a new background, the same foreground
  run.frame(11, 5);
  EXPECT_EQ(run.last, "{@4,9}{b" + std::to_string(xterm256ForPc(4)) + "}Y");
}

TEST(FrameWriter, ShortGapsOfUnchangedCellsAreSentAgainInsteadOfAMove) {
  FrameRun run(ColorDepth::Ansi16);
  writeText(run.screen, 2, "abcdefghijklmnop", 0x07);
  run.frame();
  run.screen.put(1, 2, Cell{'A', 0x07});
  run.screen.put(4, 2, Cell{'D', 0x07});   // two unchanged between: sent again
  run.screen.put(9, 2, Cell{'I', 0x07});   // four between: a move
  run.frame(1, 1);
  EXPECT_EQ(run.last, "{@1,0}AbcD{@1,8}I{@0,0}");
}

TEST(FrameWriter, RenditionsAreResetAndSetWhenTheyChange) {
  FrameRun run(ColorDepth::Mono);
  run.frame();
  run.screen.put(1, 1, Cell{'B', 0x0F});  // bold
  run.screen.put(2, 1, Cell{'U', 0x01});  // underlined
  run.screen.put(3, 1, Cell{'R', 0x70});  // reverse
  run.screen.put(4, 1, Cell{'H', 0x00});  // hidden: a blank
  run.frame(5, 1);
  // The cursor was left on the first cell: no move.
  EXPECT_EQ(run.last, "{0}{bold}B{0}{ul}U{0}{rev}R{0} ");
}

struct ScrollCase {
  const char* name;
  ColorDepth depth;
  int cols, rows;
  int step;  // lines the text moves: +1 down the text, -1 back
  bool scrolls;
};

std::ostream& operator<<(std::ostream& os, const ScrollCase& c) { return os << c.name; }

const ScrollCase kScrolls[] = {
    {"forward", ColorDepth::Xterm256, 80, 25, 1, true},
    {"back", ColorDepth::Xterm256, 80, 25, -1, true},
    {"forward, taller terminal", ColorDepth::Ansi16, 80, 31, 1, true},
    {"back, taller terminal", ColorDepth::Ansi8, 80, 30, -1, true},
    {"forward, wider terminal", ColorDepth::Xterm256, 90, 25, 1, false},
    {"two lines: redrawn", ColorDepth::Xterm256, 80, 25, 2, false},
};

class FrameScroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(FrameScroll, MovesTheRowsAndDrawsOnlyWhatIsNew) {
  const ScrollCase& c = GetParam();
  FrameRun run(c.depth, c.cols, c.rows);
  // Rows 2-24 scroll inside the window; the frame rows stay.
  drawWindow(run.screen, 10, 5);
  run.frame();
  VirtualScreen next;
  drawWindow(next, 10 + c.step, 6);
  for (int row = 2; row < kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col) run.screen.put(col, row, next.at(col, row));
  run.frame(2, 24);
  if (c.scrolls) {
    EXPECT_EQ(count(run.last, c.step > 0 ? "{ind}" : "{ri}"), 1u) << run.last;
    // A new line, the two marks and the sequences around them.
    EXPECT_LT(run.last.size(), 300u) << run.last;
  } else {
    EXPECT_EQ(count(run.last, "{csr"), 0u) << run.last;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameScroll, ::testing::ValuesIn(kScrolls));

TEST(FrameWriter, InvalidateAndGeometryRepaintEverything) {
  FrameRun run(ColorDepth::Ansi16, 84, 27);
  drawWindow(run.screen, 1, 3);
  run.frame();
  run.writer.invalidate();
  run.frame();
  EXPECT_EQ(count(run.last, "{clear}"), 1u);
  run.term = ModelTerminal(run.cols, run.rows);  // what a resize leaves unknown
  run.writer.setGeometry(run.cols, run.rows, run.colOffset, run.rowOffset);
  run.frame();
}

}  // namespace
}  // namespace tavro
