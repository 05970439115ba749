#include "help/helpfile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "help/decompress.h"
#include "platform/tkheap.h"
#include "platform/tkstring.h"

namespace tavro {

static_assert(sizeof(HELPHEADER) == kHelpHeaderSize, "the header block is accounted as 34 bytes");
static_assert(sizeof(DosFile) <= HelpFile::kFileRecordSize);

namespace {

constexpr std::size_t kMaxMatchLength = 255;

uint16_t ioFailure(uint16_t code) { return static_cast<uint16_t>(EPNONFATAL + code); }

}  // namespace

bool DEFAULTTOPICMATCH(const std::string& topicName, const void* key, void*) {
  if (key == nullptr) return false;
  const auto& wanted = *static_cast<const std::string*>(key);
  return COMPUCSTRING(std::string_view(topicName).substr(0, kMaxMatchLength),
                      std::string_view(wanted).substr(0, kMaxMatchLength)) ==
         CompareResult::Equal;
}

uint16_t HelpFile::HWOPENHELP(const std::string& name) {
  release();
  std::string found;
  if (!EXISTONPATH(name, found)) return ECFILENOTFOUND;

  void* raw = nullptr;
  if (!GETMEMCHECK(raw, kHelpHeaderSize)) return ECOUTOFMEMORY;
  HWHDRP = new (raw) HELPHEADER();
  if (!GETMEMCHECK(raw, kFileRecordSize)) return ECOUTOFMEMORY;
  HWFILEP = new (raw) DosFile();

  if (uint16_t status = HWFILEP->open(found)) return status;
  HWFLAGS |= HWHELPFILEOPEN;

  uint8_t bytes[kHelpHeaderSize];
  uint16_t status = HWFILEP->seek(0);
  if (status == 0) status = HWFILEP->read(bytes, sizeof bytes);
  if (status == 0) *HWHDRP = decodeHeader(bytes);
  return status;
}

uint16_t HelpFile::HWCHECKHEADER() {
  if (HWHDRP == nullptr || HWHDRP->ID != HELPID) return ECHELPINVALID;
  // Beyond these limits section sizes wrap and text offsets reach the values
  // the line layout keeps for "no line"; no writer produces such a file.
  if (HWHDRP->HIGHESTTOPIC > kMaxHighestTopic || HWHDRP->BIGGESTTOPIC > kMaxBiggestTopic) {
    return ECHELPINVALID;
  }
  if (HWBUFP == nullptr) {
    if (!GETMEMCHECK(HWBUFP, topicBlockSize())) return ECOUTOFMEMORY;
    std::memset(HWBUFP, 0, topicBlockSize());
    textLength_ = 0;
  }
  return 0;
}

void HelpFile::HWHELPFILEINFO(HELPFILESECTION section, uint32_t& ofs, uint16_t& size) const {
  helpSectionPlace(HWHDRP ? *HWHDRP : HELPHEADER{}, section, ofs, size);
}

uint16_t HelpFile::sectionSize(HELPFILESECTION section) const {
  uint32_t ofs;
  uint16_t size;
  HWHELPFILEINFO(section, ofs, size);
  return size;
}

std::size_t HelpFile::topicBlockSize() const { return bufferSize() + kTopicGuard; }

uint16_t HelpFile::HWLOADSECTION(HELPFILESECTION section, uint8_t*& p) {
  uint32_t ofs;
  uint16_t size;
  HWHELPFILEINFO(section, ofs, size);
  if (!isOpen()) return ECNOTOPEN;
  if (p != nullptr) return 0;
  if (!GETMEMCHECK(p, size)) return ECOUTOFMEMORY;
  uint16_t status = HWFILEP->seek(ofs);
  if (status == 0) status = HWFILEP->read(p, size);
  if (status != 0) FREEMEMCHECK(p, size);
  return status;
}

uint16_t HelpFile::HWLOADTOPICNAMES() {
  if (uint16_t status = HWLOADSECTION(HWNAMEINDEX, HWOFSP)) return status;
  if (uint16_t status = HWLOADSECTION(HWNAMES, HWNAMP)) return status;
  return HWLOADSECTION(HWTOPICINDEX, HWTOPP);
}

void HelpFile::HWFREETOPICNAMES() {
  if (HWHDRP == nullptr) return;
  FREEMEMCHECK(HWOFSP, sectionSize(HWNAMEINDEX));
  FREEMEMCHECK(HWNAMP, sectionSize(HWNAMES));
  FREEMEMCHECK(HWTOPP, sectionSize(HWTOPICINDEX));
}

uint16_t HelpFile::HWLOADTOPIC(uint16_t topic) {
  if (!isOpen() || HWBUFP == nullptr) return ioFailure(ECNOTOPEN);
  const uint16_t noText = EPNONFATAL + ECNOHELPFORTOPIC;
  if (topic == 0 || topic > HWHDRP->HIGHESTTOPIC) return noText;

  uint32_t indexOfs;
  uint16_t indexSize;
  HWHELPFILEINFO(HWFILEINDEX, indexOfs, indexSize);
  uint8_t entry[kIndexRecSize];
  uint16_t status =
      HWFILEP->seek(indexOfs + static_cast<uint16_t>(kIndexRecSize * (topic - 1u)));
  if (status == 0) status = HWFILEP->read(entry, sizeof entry);
  if (status != 0) return ioFailure(status);

  const HELPINDEXREC rec = decodeIndexRec(entry);
  const uint16_t biggest = HWHDRP->BIGGESTTOPIC;
  if (rec.START == NOHELPAVAILABLE || rec.COMPLEN > biggest) return noText;
  if (rec.COMPLEN == 0) return 0;  // nothing to decode; the buffer keeps its text

  // Any other START, negative ones included, is a file offset; past the end
  // of the file the read reports it.
  uint8_t* src = HWBUFP + (biggest - rec.COMPLEN);
  status = HWFILEP->seek(static_cast<uint32_t>(rec.START));
  if (status == 0) status = HWFILEP->read(src, rec.COMPLEN);
  if (status != 0) {
    // Part of the text may have been read over the previous one: the buffer
    // is left holding an empty text rather than a damaged one.
    std::memset(HWBUFP, 0, topicBlockSize());
    textLength_ = 0;
    return ioFailure(status);
  }

  std::size_t n = HWDECOMPRESS(rec.COMPLEN, src, HWBUFP, HWHDRP->XLATETABLE, biggest);
  std::memset(HWBUFP + n, 0, topicBlockSize() - n);
  textLength_ = static_cast<uint16_t>(n);
  return 0;
}

bool HelpFile::usableNameRecord(uint16_t nameOfs) const {
  if (HWNAMP == nullptr || nameOfs >= sizeOfNames()) return false;
  return nameOfs + 1u + nameRecordLength(HWNAMP[nameOfs]) <= sizeOfNames();
}

std::string HelpFile::HWREALTOPICNAME(uint16_t nameOfs) const {
  std::string name;
  if (!usableNameRecord(nameOfs)) return name;
  const std::size_t len = nameRecordLength(HWNAMP[nameOfs]);
  name.resize(len);
  for (std::size_t k = 0; k < len; ++k) {
    name[k] = static_cast<char>(static_cast<uint8_t>(~HWNAMP[nameOfs + 1 + k]));
  }
  return name;
}

uint16_t HelpFile::HWGETTOPICNAME(uint16_t topic, std::string& name) {
  name.clear();
  if (sizeOfNames() == 0 || topic == 0 || topic > highestTopic()) return 0;
  // Both tables are needed to decode from memory; after a partial load the
  // file is read instead.
  if (HWOFSP != nullptr && HWNAMP != nullptr) {
    name = loadedTopicName(topic);
    return 0;
  }
  if (!isOpen()) return ioFailure(ECNOTOPEN);

  uint8_t rec[kNameRecSize];
  uint16_t status = HWFILEP->seek(kHelpHeaderSize + static_cast<uint16_t>(2u * (topic - 1u)));
  if (status == 0) status = HWFILEP->read(rec, sizeof rec);
  if (status != 0) return ioFailure(status);
  const uint16_t nameOfs = getLE16(rec);
  if (nameOfs == NOTOPICNAME || nameOfs >= sizeOfNames()) return 0;

  uint32_t namesOfs;
  uint16_t namesSize;
  HWHELPFILEINFO(HWNAMES, namesOfs, namesSize);
  uint8_t control = 0;
  status = HWFILEP->seek(namesOfs + nameOfs);
  if (status == 0) status = HWFILEP->read(&control, 1);
  if (status != 0) return ioFailure(status);
  const std::size_t len = nameRecordLength(control);
  if (nameOfs + 1u + len > namesSize) return 0;  // the record runs out of its section

  uint8_t bytes[kMaxNameLength];
  status = HWFILEP->read(bytes, len);
  if (status != 0) return ioFailure(status);
  name.resize(len);
  for (std::size_t k = 0; k < len; ++k) name[k] = static_cast<char>(static_cast<uint8_t>(~bytes[k]));
  return 0;
}

uint16_t HelpFile::findNextTopic(uint16_t start, bool wrap, const void* key, HWMATCHFUNC match,
                                 void* context, uint16_t& status) {
  status = HWLOADTOPICNAMES();
  if (status != 0) return 0;
  if (match == nullptr) match = DEFAULTTOPICMATCH;

  const uint16_t highest = highestTopic();
  uint16_t result = 0;
  // A start beyond the last topic is outside the search's range: no match.
  if (start <= highest) {
    uint16_t t = start;
    while (true) {
      if (t == highest) {
        t = 0;
        if (!wrap || start == 0) break;
      }
      ++t;
      if (t == start) break;
      const uint16_t ofs = nameOffset(t);
      if (ofs != NOTOPICNAME && usableNameRecord(ofs) && nameRecordSearchable(HWNAMP[ofs]) &&
          match(HWREALTOPICNAME(ofs), key, context)) {
        result = t;
        break;
      }
    }
  }
  if (!staticNameBuffer()) HWFREETOPICNAMES();
  return result;
}

void HelpFile::release() {
  if (HWFILEP != nullptr) {
    if (isOpen()) HWFILEP->close();
    HWFILEP->~DosFile();
    FREEMEMCHECK(HWFILEP, kFileRecordSize);
  }
  HWFLAGS &= static_cast<uint16_t>(~HWHELPFILEOPEN);
  HWFREETOPICNAMES();
  if (HWHDRP != nullptr) FREEMEMCHECK(HWBUFP, topicBlockSize());
  FREEMEMCHECK(HWHDRP, kHelpHeaderSize);
  textLength_ = 0;
}

void HelpFile::setStaticNameBuffer(bool on) {
  if (on) {
    HWFLAGS |= HWSTATICNAMEBUFFER;
  } else {
    HWFLAGS &= static_cast<uint16_t>(~HWSTATICNAMEBUFFER);
  }
}

uint16_t HelpFile::pickTopics() const {
  if (HWTOPP == nullptr || HWHDRP == nullptr) return 0;
  return std::min<uint16_t>(HWHDRP->PICKTOPICS, sectionSize(HWTOPICINDEX) / 2);
}

uint16_t HelpFile::pickTopic(uint16_t item) const {
  if (item == 0 || item > pickTopics()) return 0;
  return getLE16(HWTOPP + 2u * (item - 1u));
}

uint16_t HelpFile::nameOffset(uint16_t topic) const {
  if (HWOFSP == nullptr || topic == 0 || topic > highestTopic()) return NOTOPICNAME;
  if (2u * topic > sectionSize(HWNAMEINDEX)) return NOTOPICNAME;  // the size wrapped
  return getLE16(HWOFSP + 2u * (topic - 1u));
}

std::string HelpFile::loadedTopicName(uint16_t topic) const {
  const uint16_t ofs = nameOffset(topic);
  return ofs == NOTOPICNAME ? std::string() : HWREALTOPICNAME(ofs);
}

}  // namespace tavro
