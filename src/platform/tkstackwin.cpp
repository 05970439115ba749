// The stack of windows on the screen, and command windows.

#include <algorithm>

#include "platform/tkwindow.h"

namespace tavro {

namespace {

// Plain storage: windows are often globals, and their destructors may run
// after a container with a destructor of its own would be gone.
constexpr int kMaxStack = 64;
STACKWINDOW* stack[kMaxStack];
int depth = 0;

void removeFromStack(const STACKWINDOW* w) {
  int out = 0;
  for (int i = 0; i < depth; ++i) {
    if (stack[i] != w) stack[out++] = stack[i];
  }
  depth = out;
}

}  // namespace

STACKWINDOW* CURRENTSTACKWINDOW() { return depth > 0 ? stack[depth - 1] : nullptr; }
int STACKDEPTH() { return depth; }

// --- STACKWINDOW ---------------------------------------------------------------

STACKWINDOW::~STACKWINDOW() { removeFromStack(this); }

bool STACKWINDOW::INITCUSTOM(int x1, int y1, int x2, int y2, const COLORSET& colors, uint32_t options) {
  if (onScreen_) STACKWINDOW::ERASE();
  removeFromStack(this);
  return RAWWINDOW::INITCUSTOM(x1, y1, x2, y2, colors, options);
}

void STACKWINDOW::DONE() {
  if (onScreen_) ERASE();
  removeFromStack(this);
  if (activeWrites_ > 0) {
    activeWrites_ = 1;
    DEACTIVATEWRITE();
  }
  RAWWINDOW::DONE();
}

void STACKWINDOW::DRAW() {
  const bool wasOnScreen = onScreen_;
  RAWWINDOW::DRAW();
  if (!wasOnScreen && onScreen_) {
    removeFromStack(this);
    if (depth < kMaxStack) stack[depth++] = this;
  }
}

void STACKWINDOW::ERASE() {
  if (!onScreen_) return;
  removeFromStack(this);
  RAWWINDOW::ERASE();
  if (STACKWINDOW* top = CURRENTSTACKWINDOW()) top->applyCursor();
}

bool STACKWINDOW::ISCURRENT() const { return onScreen_ && CURRENTSTACKWINDOW() == this; }

bool STACKWINDOW::ONSTACK() const { return std::find(stack, stack + depth, this) != stack + depth; }

bool STACKWINDOW::ACTIVATEWRITE() {
  if (!onScreen_) return false;
  if (activeWrites_++ == 0) mouseWasShown_ = HIDEMOUSEPRIM();
  return true;
}

void STACKWINDOW::DEACTIVATEWRITE() {
  if (activeWrites_ == 0) return;
  if (--activeWrites_ == 0) SHOWMOUSEPRIM(mouseWasShown_);
}

// --- COMMANDWINDOW -------------------------------------------------------------

bool COMMANDWINDOW::INITCUSTOM(int x1, int y1, int x2, int y2, const COLORSET& colors, uint32_t options,
                               COMMANDPROCESSOR& cp, uint8_t unitCode) {
  if (!STACKWINDOW::INITCUSTOM(x1, y1, x2, y2, colors, options)) return false;
  CWCMDPTR = &cp;
  CWUNITCODE = unitCode;
  CWCMD = CCNONE;
  CWKEY = 0;
  exitCommands_ = CMDSET{};
  return true;
}

void COMMANDWINDOW::PROCESS() {
  if (!onScreen_) {
    DRAW();
    if (!onScreen_) {
      CWCMD = CCERROR;
      return;
    }
  }
  PROCESSSELF();
}

void COMMANDWINDOW::GOTERROR(uint16_t code, std::string_view message) {
  ABSTRACTWINDOW::GOTERROR(code, message);
}

void COMMANDWINDOW::GETNEXTCOMMAND() {
  if (CWCMDPTR == nullptr) {
    CWCMD = CCERROR;
    return;
  }
  CWCMD = CWCMDPTR->GETCOMMAND(CWKEY);
}

bool COMMANDWINDOW::ISEXITCOMMAND(uint16_t cmd) const {
  return cmd == CCQUIT || cmd == CCERROR || cmd >= CCUSER0 || exitCommands_.contains(cmd);
}

void COMMANDWINDOW::PROCESSSELF() {
  for (;;) {
    GETNEXTCOMMAND();
    if (CWCMD == CCSELECT || ISEXITCOMMAND(CWCMD)) return;
    if (CWCMD == CCHELP) REQUESTHELP(WHELPINDEX);
  }
}

void COMMANDWINDOW::REQUESTHELP(uint16_t helpIndex) {
  if (TKHELPPROC != nullptr) TKHELPPROC(CWUNITCODE, helpIndex);
}

}  // namespace tavro
