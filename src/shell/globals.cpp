#include "shell/globals.h"

namespace tavro {

uint16_t ORIGINALMODE = 3;
bool MODECHANGED = false;
bool FONTCHANGED = false;
uint8_t ORIGINALATTRIBUTES = 0x07;
uint16_t ORIGINALCURSORPOSITION = 0;
uint16_t ORIGINALCURSORTYPE = 0;
char ORIGINALDRIVE = 'C';

char CURRENTDRIVE = 'C';
uint16_t WORKINGCURSORPOSITION = 0;
uint16_t WORKINGCURSORTYPE = 0;
uint16_t PROMPTTYPE = 1;
std::string PROMPTSTRING;

bool SOUNDON = false;

std::string FATALERRORSTRING;

// Pairs in their stored order: colour, then mono.
const COLORSET STANDARDCOLORSET = {
    0x1E, 0x07,  // text
    0x1E, 0x0F,  // ctrl
    0x13, 0x07,  // frame
    0x30, 0x70,  // header
    0x08, 0x0F,  // shadow
    0x4F, 0x70,  // highlight
    0x30, 0x07,  // prompt
    0x30, 0x07,  // selected prompt
    0x30, 0x07,  // protected prompt
    0x1E, 0x07,  // field
    0x31, 0x0F,  // selected field
    0x17, 0x07,  // protected field
    0x13, 0x07,  // scroll bar
    0x03, 0x07,  // slider
    0x30, 0x70,  // hot spot
    0x3E, 0x0F,  // block
    0x5F, 0x70,  // marker
    0x31, 0x0F,  // delimiter
    0x31, 0x0F,  // selected delimiter
    0x31, 0x0F,  // protected delimiter
    0x3E, 0x70,  // selected item
    0x17, 0x07,  // protected item
    0x1F, 0x0F,  // highlighted item
    0x1F, 0x0F,  // alternate item
    0x3F, 0x70,  // alternate selected item
    0x1B, 0x07,  // highlight A
    0x1C, 0x07,  // highlight B
    0x13, 0x07,  // highlight C
    0x1F, 0x0F,  // cross-reference
    0x5F, 0x70,  // selected cross-reference
    0x4F, 0x0F,  // mouse
};

void resetGlobals() {
  ORIGINALMODE = 3;
  MODECHANGED = false;
  FONTCHANGED = false;
  ORIGINALATTRIBUTES = 0x07;
  ORIGINALCURSORPOSITION = 0;
  ORIGINALCURSORTYPE = 0;
  ORIGINALDRIVE = 'C';
  CURRENTDRIVE = 'C';
  WORKINGCURSORPOSITION = 0;
  WORKINGCURSORTYPE = 0;
  PROMPTTYPE = 1;
  PROMPTSTRING.clear();
  SOUNDON = false;
  FATALERRORSTRING.clear();
}

}  // namespace tavro
