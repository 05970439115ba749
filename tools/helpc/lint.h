#pragma once
// The source lint behind --check.

#include "compiler.h"

namespace tavro::helpc {

// Reports topics that no path of cross-references reaches from @start, the
// index or the @require numbers, and topics without text. Resolution and
// build problems are reported by the caller's compile run.
void lintSources(const SourceSet& set, const ResolvedSet& resolved, const CompileOptions& options,
                 Diagnostics& diags);

}  // namespace tavro::helpc
