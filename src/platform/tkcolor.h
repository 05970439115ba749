#pragma once
// A colour set: for each part of a window, the attribute on a colour display
// and on a monochrome one. Stored as 31 (colour, mono) byte pairs, 62 bytes,
// in the order below.

#include <cstdint>

namespace tavro {

struct COLORSET {
  uint8_t TEXTCOLOR, TEXTMONO;
  uint8_t CTRLCOLOR, CTRLMONO;
  uint8_t FRAMECOLOR, FRAMEMONO;
  uint8_t HEADERCOLOR, HEADERMONO;
  uint8_t SHADOWCOLOR, SHADOWMONO;
  uint8_t HIGHLIGHTCOLOR, HIGHLIGHTMONO;
  uint8_t PROMPTCOLOR, PROMPTMONO;
  uint8_t SELPROMPTCOLOR, SELPROMPTMONO;
  uint8_t PROPROMPTCOLOR, PROPROMPTMONO;
  uint8_t FIELDCOLOR, FIELDMONO;
  uint8_t SELFIELDCOLOR, SELFIELDMONO;
  uint8_t PROFIELDCOLOR, PROFIELDMONO;
  uint8_t SCROLLBARCOLOR, SCROLLBARMONO;
  uint8_t SLIDERCOLOR, SLIDERMONO;
  uint8_t HOTSPOTCOLOR, HOTSPOTMONO;
  uint8_t BLOCKCOLOR, BLOCKMONO;
  uint8_t MARKERCOLOR, MARKERMONO;
  uint8_t DELIMCOLOR, DELIMMONO;
  uint8_t SELDELIMCOLOR, SELDELIMMONO;
  uint8_t PRODELIMCOLOR, PRODELIMMONO;
  uint8_t SELITEMCOLOR, SELITEMMONO;
  uint8_t PROITEMCOLOR, PROITEMMONO;
  uint8_t HIGHITEMCOLOR, HIGHITEMMONO;
  uint8_t ALTITEMCOLOR, ALTITEMMONO;
  uint8_t ALTSELITEMCOLOR, ALTSELITEMMONO;
  uint8_t FLEXAHELPCOLOR, FLEXAHELPMONO;
  uint8_t FLEXBHELPCOLOR, FLEXBHELPMONO;
  uint8_t FLEXCHELPCOLOR, FLEXCHELPMONO;
  uint8_t UNSELXREFCOLOR, UNSELXREFMONO;
  uint8_t SELXREFCOLOR, SELXREFMONO;
  uint8_t MOUSECOLOR, MOUSEMONO;
};
static_assert(sizeof(COLORSET) == 62);

// The attribute of a (colour, mono) pair for the display in use.
uint8_t pickAttr(uint8_t color, uint8_t mono);

}  // namespace tavro
