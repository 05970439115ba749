#pragma once
// Messages of the help compiler, printed as file:line:column: kind: text.

#include <iosfwd>
#include <string>
#include <vector>

namespace tavro::helpc {

struct Location {
  std::string file;
  int line = 0;    // 1-based; 0 when the message concerns the whole file
  int column = 0;  // 1-based character (not byte) position; 0 for the whole line
};

enum class Severity { Warning, Error };

struct Diagnostic {
  Severity severity;
  Location where;
  std::string message;
};

class Diagnostics {
 public:
  void error(const Location& where, std::string message);
  void warning(const Location& where, std::string message);
  // A warning that --strict turns into an error.
  void strictWarning(const Location& where, std::string message, bool strict);

  bool hasErrors() const { return errors_ > 0; }
  int errorCount() const { return errors_; }
  const std::vector<Diagnostic>& all() const { return list_; }
  // Prints every message in the order reported.
  void print(std::ostream& os) const;

 private:
  std::vector<Diagnostic> list_;
  int errors_ = 0;
};

std::ostream& operator<<(std::ostream& os, const Location& where);
std::ostream& operator<<(std::ostream& os, const Diagnostic& d);

}  // namespace tavro::helpc
