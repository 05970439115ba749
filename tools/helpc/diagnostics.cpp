#include "diagnostics.h"

#include <ostream>

namespace tavro::helpc {

void Diagnostics::error(const Location& where, std::string message) {
  list_.push_back({Severity::Error, where, std::move(message)});
  ++errors_;
}

void Diagnostics::warning(const Location& where, std::string message) {
  list_.push_back({Severity::Warning, where, std::move(message)});
}

void Diagnostics::strictWarning(const Location& where, std::string message, bool strict) {
  if (strict) {
    error(where, std::move(message));
  } else {
    warning(where, std::move(message));
  }
}

void Diagnostics::print(std::ostream& os) const {
  for (const Diagnostic& d : list_) os << d << '\n';
}

std::ostream& operator<<(std::ostream& os, const Location& where) {
  os << where.file;
  if (where.line > 0) {
    os << ':' << where.line;
    if (where.column > 0) os << ':' << where.column;
  }
  return os;
}

std::ostream& operator<<(std::ostream& os, const Diagnostic& d) {
  return os << d.where << ": " << (d.severity == Severity::Error ? "error" : "warning") << ": "
            << d.message;
}

}  // namespace tavro::helpc
