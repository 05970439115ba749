#pragma once
// The readable summary behind --info.

#include <iosfwd>

#include "image.h"

namespace tavro::helpc {

void printInfo(const HelpImage& image, std::ostream& os);

}  // namespace tavro::helpc
