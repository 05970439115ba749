#pragma once
// Set-up shared by the toolkit's window, frame and pick list tests.

#include "platform/tkwindow.h"

namespace tavro {

// Text, frame and header attributes, colour and monochrome; the rest zero.
inline COLORSET tkColors() {
  COLORSET c{};
  c.TEXTCOLOR = 0x1E;
  c.TEXTMONO = 0x07;
  c.FRAMECOLOR = 0x13;
  c.FRAMEMONO = 0x0F;
  c.HEADERCOLOR = 0x30;
  c.HEADERMONO = 0x70;
  return c;
}

}  // namespace tavro
