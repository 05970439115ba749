// helpc: the help compiler.
//
//   helpc -o OUT.OVL [--strict] file.hyp...   compile
//   helpc --check [--strict] file.hyp...      compile and lint, write nothing
//   helpc --decompile FILE.OVL [-o OUT.hyp]   source that compiles to FILE
//   helpc --info FILE.OVL                     header, topic sizes, ratio
//
// Exit status: 0 success, 1 errors in the input, 2 bad usage.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "compiler.h"
#include "decompiler.h"
#include "image.h"
#include "info.h"
#include "lint.h"

namespace {

using namespace tavro::helpc;

enum class Mode { Compile, Check, Decompile, Info };

int usage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "helpc: " << problem << "\n";
  std::cerr << "usage: helpc -o OUT.OVL [--strict] FILE.hyp...\n"
               "       helpc --check [--strict] FILE.hyp...\n"
               "       helpc --decompile FILE.OVL [-o OUT.hyp]\n"
               "       helpc --info FILE.OVL\n";
  return 2;
}

// Writes through a temporary name, so that a failed write leaves no file.
bool writeAll(const std::string& path, const void* data, std::size_t size) {
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
      out.close();
      std::remove(tmp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) std::remove(tmp.c_str());
  return !ec;
}

bool loadImage(const std::string& path, HelpImage& image) {
  std::vector<uint8_t> bytes;
  if (!readFileBytes(path, bytes)) {
    std::cerr << path << ": error: cannot read the file\n";
    return false;
  }
  std::string problem;
  if (!readHelpImage(bytes, image, problem)) {
    std::cerr << path << ": error: " << problem << "\n";
    return false;
  }
  return true;
}

int compileOrCheck(Mode mode, const std::vector<std::string>& files, const std::string& out,
                   const CompileOptions& options) {
  Diagnostics diags;
  SourceSet set;
  readSources(files, set, diags);
  ResolvedSet resolved;
  std::vector<uint8_t> image;
  if (!diags.hasErrors() && resolveSources(set, resolved, diags)) {
    buildImage(set, resolved, options, diags, image);
    if (mode == Mode::Check) lintSources(set, resolved, options, diags);
  }
  diags.print(std::cerr);
  if (diags.hasErrors()) return 1;
  if (mode == Mode::Compile && !writeAll(out, image.data(), image.size())) {
    std::cerr << out << ": error: cannot write the file\n";
    return 1;
  }
  return 0;
}

int decompile(const std::string& file, const std::string& out) {
  HelpImage image;
  if (!loadImage(file, image)) return 1;
  const std::string source = decompileImage(image);

  std::vector<uint8_t> original;
  readFileBytes(file, original);
  Diagnostics diags;
  std::vector<uint8_t> again;
  if (!compileTexts({{out.empty() ? "decompiled.hyp" : out, source}}, {}, diags, again) ||
      again != original) {
    std::cerr << file << ": warning: the source written does not compile to the same bytes\n";
    diags.print(std::cerr);
  }
  if (out.empty()) {
    std::cout << source;
    return std::cout ? 0 : 1;
  }
  if (!writeAll(out, source.data(), source.size())) {
    std::cerr << out << ": error: cannot write the file\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Mode mode = Mode::Compile;
  bool modeGiven = false;
  std::string out;
  CompileOptions options;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto setMode = [&](Mode m) {
      if (modeGiven) return false;
      mode = m;
      modeGiven = true;
      return true;
    };
    if (arg == "-o") {
      if (i + 1 >= argc) return usage("-o needs a file name");
      out = argv[++i];
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--check") {
      if (!setMode(Mode::Check)) return usage("one of --check, --decompile, --info");
    } else if (arg == "--decompile") {
      if (!setMode(Mode::Decompile)) return usage("one of --check, --decompile, --info");
    } else if (arg == "--info") {
      if (!setMode(Mode::Info)) return usage("one of --check, --decompile, --info");
    } else if (arg == "-h" || arg == "--help") {
      usage("");
      return 0;
    } else if (arg.starts_with("-") && arg != "-") {
      return usage("unknown option " + arg);
    } else {
      files.push_back(arg);
    }
  }

  switch (mode) {
    case Mode::Compile:
      if (out.empty()) return usage("-o OUT.OVL is needed to compile");
      if (files.empty()) return usage("no source files");
      return compileOrCheck(mode, files, out, options);
    case Mode::Check:
      if (files.empty()) return usage("no source files");
      return compileOrCheck(mode, files, out, options);
    case Mode::Decompile:
      if (files.size() != 1) return usage("--decompile takes one help file");
      return decompile(files[0], out);
    case Mode::Info: {
      if (files.size() != 1) return usage("--info takes one help file");
      HelpImage image;
      if (!loadImage(files[0], image)) return 1;
      printInfo(image, std::cout);
      return 0;
    }
  }
  return 2;
}
