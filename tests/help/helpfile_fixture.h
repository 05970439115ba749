#pragma once
// Shared by the reader, codec and compiler tests: a scratch directory, a
// hand-made help file builder for files the compiler would never write, and
// a way to run the built compiler.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "help/decompress.h"
#include "help/helpfile.h"
#include "help/helpformat.h"

namespace tavro::testing {

using Bytes = std::vector<uint8_t>;

// A fresh directory under the system's temporary directory, removed at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tavro-help-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void writeBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline Bytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A reader over a file the test writes into its own scratch directory.
class OpenedHelpFile : public ::testing::Test {
 protected:
  // Writes bytes and opens them; false if the file does not open or its
  // header is refused.
  bool open(const Bytes& bytes) {
    writeBytes(dir.file("TEST.OVL"), bytes);
    return hf.HWOPENHELP(dir.file("TEST.OVL")) == 0 && hf.HWCHECKHEADER() == 0;
  }

  ScratchDir dir;
  HelpFile hf;
};

// The 55-byte two-topic file: topic 1 named "A" with text 41 00, topic 2
// with neither name nor text, the index listing topic 1.
inline Bytes exampleFile() {
  return {0x4F, 0x50, 0x48, 0x31, 0x02, 0x00, 0x04, 0x00, 0x01, 0x00, 0x02, 0x00, 0x01, 0x01,
          0x28, 0x01, 0x01, 0x00, 0x20, 0x41, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFE, 0xBE, 0x01, 0x00,
          0x36, 0x00, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x31};
}

// Builds files by hand, field by field, so that tests can break any rule.
struct FileBuilder {
  struct Topic {
    bool named = false;
    uint8_t control = 0;  // stored control byte
    std::string name;     // plain characters (stored complemented)
    bool hasText = false;
    Bytes text;           // plain text, compressed with the table
  };
  std::vector<Topic> topics;
  std::vector<uint16_t> index;
  XLATEARRAY table{0x20, 0x41, 0x0D, 0x00};
  uint16_t biggest = 0;  // 0: computed from the texts

  FileBuilder& topic(std::string name, Bytes text, bool searchable = true) {
    Topic t;
    t.named = true;
    t.control = nameRecordControl(name.size(), searchable);
    t.name = std::move(name);
    t.hasText = true;
    t.text = std::move(text);
    topics.push_back(std::move(t));
    return *this;
  }
  FileBuilder& empty() {
    topics.emplace_back();
    return *this;
  }

  Bytes build() const {
    Bytes names;
    Bytes nameIndex;
    std::vector<Bytes> packed;
    std::size_t need = 0;
    for (const Topic& t : topics) {
      uint16_t ofs = NOTOPICNAME;
      if (t.named) {
        ofs = static_cast<uint16_t>(names.size());
        names.push_back(t.control);
        for (char c : t.name) names.push_back(static_cast<uint8_t>(~static_cast<uint8_t>(c)));
      }
      nameIndex.push_back(static_cast<uint8_t>(ofs));
      nameIndex.push_back(static_cast<uint8_t>(ofs >> 8));
      packed.push_back(t.hasText ? compressTopic(t.text, table) : Bytes());
      if (t.hasText) need = std::max(need, leastInPlaceBuffer(t.text, table));
    }
    HELPHEADER h;
    h.ID = HELPID;
    h.HIGHESTTOPIC = static_cast<uint16_t>(topics.size());
    h.BIGGESTTOPIC = biggest ? biggest : static_cast<uint16_t>(need);
    h.PICKTOPICS = static_cast<uint16_t>(index.size());
    h.SIZEOFNAMES = static_cast<uint16_t>(names.size());
    h.WINDOWWIDTH = 62;
    h.XLATETABLE = table;
    Bytes out(kHelpHeaderSize);
    encodeHeader(h, out.data());
    out.insert(out.end(), nameIndex.begin(), nameIndex.end());
    out.insert(out.end(), names.begin(), names.end());
    for (uint16_t n : index) {
      out.push_back(static_cast<uint8_t>(n));
      out.push_back(static_cast<uint8_t>(n >> 8));
    }
    uint32_t textOfs = static_cast<uint32_t>(out.size() + kIndexRecSize * topics.size());
    for (std::size_t i = 0; i < topics.size(); ++i) {
      HELPINDEXREC rec;
      if (topics[i].hasText) {
        rec.START = static_cast<int32_t>(textOfs);
        rec.COMPLEN = static_cast<uint16_t>(packed[i].size());
        textOfs += rec.COMPLEN;
      }
      uint8_t bytes[kIndexRecSize];
      encodeIndexRec(rec, bytes);
      out.insert(out.end(), bytes, bytes + kIndexRecSize);
    }
    for (const Bytes& p : packed) out.insert(out.end(), p.begin(), p.end());
    return out;
  }
};

// Offsets of the parts of a file, from its header.
inline uint32_t sectionOffset(const Bytes& file, HELPFILESECTION s) {
  uint32_t ofs;
  uint16_t size;
  helpSectionPlace(decodeHeader(file.data()), s, ofs, size);
  return ofs;
}
inline uint32_t indexRecOffset(const Bytes& file, uint16_t topic) {
  return sectionOffset(file, HWFILEINDEX) + static_cast<uint32_t>(kIndexRecSize * (topic - 1));
}

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built compiler with args (already quoted where needed).
inline RunResult runHelpc(const std::string& args, const ScratchDir& dir) {
  const std::string outFile = dir.file("helpc.stdout");
  const std::string errFile = dir.file("helpc.stderr");
  const std::string cmd = std::string("'") + TAVRO_BINARY_DIR "/tools/helpc' " + args + " >'" +
                          outFile + "' 2>'" + errFile + "'";
  RunResult r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readText(outFile);
  r.err = readText(errFile);
  return r;
}

// Compiles one source text with the built compiler; empty on failure.
inline Bytes compileSource(const std::string& source, const ScratchDir& dir,
                           const std::string& extraArgs = "") {
  writeText(dir.file("in.hyp"), source);
  std::filesystem::remove(dir.file("out.ovl"));
  RunResult r = runHelpc(extraArgs + " -o '" + dir.file("out.ovl") + "' '" + dir.file("in.hyp") + "'", dir);
  if (r.status != 0) {
    ADD_FAILURE() << "helpc failed:\n" << r.err;
    return {};
  }
  return readBytes(dir.file("out.ovl"));
}

}  // namespace tavro::testing
