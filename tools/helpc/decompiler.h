#pragma once
// Help file back to source.

#include <string>

#include "image.h"

namespace tavro::helpc {

// Source that compiles to the same bytes when the file came from this
// compiler; other files come out as close as the source format allows.
std::string decompileImage(const HelpImage& image);

}  // namespace tavro::helpc
