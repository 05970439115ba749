#pragma once
// The open help file: its header, one topic buffer, and the name tables while
// an operation needs them. It knows nothing of windows; the help window holds
// one and reports the statuses returned here through its own error routine.
//
// Invariants:
// - Every pointer is nil or owns a block of the size its section (or the
//   header, the file record, the topic buffer) needs; nil means not loaded.
// - The file index is never resident; each topic load reads its 6-byte entry.
// - After a successful HWLOADTOPIC the text starts at HWBUFP[0], is at most
//   BIGGESTTOPIC bytes long, and is followed inside the block by at least
//   kTopicGuard zero bytes, so a scan that stops at SECTENDMARK and steps over
//   the two bytes after INDEXMARKER cannot leave the block. Text offsets stay
//   below 0xFFF0.
// - Damaged files never lead to a read or write outside a block.

#include <cstddef>
#include <cstdint>
#include <string>

#include "help/helpformat.h"
#include "platform/tkdos.h"

namespace tavro {

// A match test for the search by name: the decoded topic name, the caller's
// key and the caller's context (the help window); true when the name matches.
using HWMATCHFUNC = bool (*)(const std::string& topicName, const void* key, void* context);

// Case-insensitive equality with the name *static_cast<const std::string*>(key);
// both sides are taken up to 255 characters. context is not used.
bool DEFAULTTOPICMATCH(const std::string& topicName, const void* key, void* context);

class HelpFile {
 public:
  // Zero bytes that always follow the topic buffer's BIGGESTTOPIC bytes.
  static constexpr std::size_t kTopicGuard = 4;
  // Accounted size of the file record.
  static constexpr std::size_t kFileRecordSize = 128;

  HelpFile() = default;
  HelpFile(const HelpFile&) = delete;
  HelpFile& operator=(const HelpFile&) = delete;
  ~HelpFile() { release(); }

  // Finds the file along the search path, opens it and reads the header.
  // 2 not found; 8 no memory; the open's code; 100 shorter than a header.
  uint16_t HWOPENHELP(const std::string& name);
  // Checks the signature and the limits the reader relies on, then allocates
  // the topic buffer. 8220 for a wrong signature, HIGHESTTOPIC above 10920 or
  // BIGGESTTOPIC above 65520; 8 no memory.
  uint16_t HWCHECKHEADER();
  // File offset and size of a section, computed from the header.
  void HWHELPFILEINFO(HELPFILESECTION section, uint32_t& ofs, uint16_t& size) const;
  // Loads a section into a new block unless p already holds one. A failed
  // read releases the block again.
  uint16_t HWLOADSECTION(HELPFILESECTION section, uint8_t*& p);
  // Name index, names, topic index, in that order; stops at the first failure.
  uint16_t HWLOADTOPICNAMES();
  void HWFREETOPICNAMES();

  // Loads topic (1..HIGHESTTOPIC) into the topic buffer. 0; 10000 + I/O code
  // when its entry or text cannot be read; 18221 when the topic has no text,
  // is out of range or its text does not fit the buffer.
  uint16_t HWLOADTOPIC(uint16_t topic);

  // The name whose record starts at nameOfs in the loaded names section;
  // empty when the names are not loaded or the record does not lie whole
  // inside the section.
  std::string HWREALTOPICNAME(uint16_t nameOfs) const;
  // The name of topic, from the loaded tables or straight from the file.
  // Empty for a topic without a usable name or out of range; 10000 + I/O code
  // when a read fails (name is then not to be used).
  uint16_t HWGETTOPICNAME(uint16_t topic, std::string& name);

  // The first topic after start (with wrap, continuing at 1 up to start - 1;
  // start 0 tests every topic once) whose searchable name matches. 0 when
  // none does. Loads the name tables for the search and releases them after
  // unless HWSTATICNAMEBUFFER is set; status is the raw load status (0 when
  // the tables loaded), which the caller reports.
  uint16_t findNextTopic(uint16_t start, bool wrap, const void* key, HWMATCHFUNC match,
                         void* context, uint16_t& status);

  // Closes the file and releases every block, in the order file record,
  // name tables, topic buffer, header. Safe on a half-opened file; the
  // object can be opened again afterwards.
  void release();
  void close() { release(); }

  // ---- State for the window ----
  bool isOpen() const { return (HWFLAGS & HWHELPFILEOPEN) != 0; }
  bool staticNameBuffer() const { return (HWFLAGS & HWSTATICNAMEBUFFER) != 0; }
  void setStaticNameBuffer(bool on);
  bool namesLoaded() const { return HWOFSP && HWNAMP && HWTOPP; }

  // Header fields; 0 when no header is held.
  const HELPHEADER* header() const { return HWHDRP; }
  uint16_t highestTopic() const { return HWHDRP ? HWHDRP->HIGHESTTOPIC : 0; }
  uint16_t bufferSize() const { return HWHDRP ? HWHDRP->BIGGESTTOPIC : 0; }
  uint16_t sizeOfNames() const { return HWHDRP ? HWHDRP->SIZEOFNAMES : 0; }
  uint8_t longestPick() const { return HWHDRP ? HWHDRP->LONGESTPICK : 0; }
  uint8_t windowWidth() const { return HWHDRP ? HWHDRP->WINDOWWIDTH : 0; }
  int16_t maxLineLen() const { return HWHDRP ? HWHDRP->MAXLINELEN : 0; }
  // Items of the topic index that the loaded section holds (PICKTOPICS, or
  // fewer when the header's section size wrapped); 0 when it is not loaded.
  uint16_t pickTopics() const;
  // The topic of index item (1-based); 0 when out of range or not loaded.
  uint16_t pickTopic(uint16_t item) const;
  // HNOFS of topic from the loaded name index; NOTOPICNAME when out of range
  // or not loaded.
  uint16_t nameOffset(uint16_t topic) const;
  // The loaded name of topic, empty when it has none (tables must be loaded).
  std::string loadedTopicName(uint16_t topic) const;
  // The decoded length of the topic in the buffer (0 before the first load).
  uint16_t textLength() const { return textLength_; }
  const uint8_t* text() const { return HWBUFP; }

  // ---- Fields ----
  // Read them freely; only the methods above change them.
  HELPHEADER* HWHDRP = nullptr;
  uint8_t* HWOFSP = nullptr;   // HWNAMEINDEX as stored: 2-byte HNOFS per topic
  uint8_t* HWNAMP = nullptr;   // HWNAMES as stored (still complemented)
  uint8_t* HWTOPP = nullptr;   // HWTOPICINDEX as stored: 2-byte topic per item
  uint8_t* HWBUFP = nullptr;   // BIGGESTTOPIC bytes + kTopicGuard zero bytes
  DosFile* HWFILEP = nullptr;
  uint16_t HWFLAGS = 0;

 private:
  uint16_t sectionSize(HELPFILESECTION section) const;
  std::size_t topicBlockSize() const;
  bool usableNameRecord(uint16_t nameOfs) const;

  uint16_t textLength_ = 0;
};

}  // namespace tavro
