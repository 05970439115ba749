#include "image.h"

#include <fstream>
#include <iterator>

#include "help/decompress.h"

namespace tavro::helpc {

bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool readHelpImage(const std::vector<uint8_t>& bytes, HelpImage& image, std::string& error) {
  image = HelpImage{};
  image.fileSize = bytes.size();
  if (bytes.size() < kHelpHeaderSize) {
    error = "shorter than a header (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  const HELPHEADER h = decodeHeader(bytes.data());
  image.header = h;
  if (h.ID != HELPID) {
    error = "wrong signature";
    return false;
  }
  if (h.HIGHESTTOPIC > kMaxHighestTopic || h.BIGGESTTOPIC > kMaxBiggestTopic ||
      h.PICKTOPICS > kMaxPickTopics || h.SIZEOFNAMES > kMaxSizeOfNames) {
    error = "a header field is beyond the format's limits";
    return false;
  }
  uint32_t ofs[5];
  uint16_t size[5];
  for (int s = HWHEADER; s <= HWFILEINDEX; ++s) {
    helpSectionPlace(h, static_cast<HELPFILESECTION>(s), ofs[s], size[s]);
  }
  if (ofs[HWFILEINDEX] + size[HWFILEINDEX] > bytes.size()) {
    error = "the file ends inside its sections";
    return false;
  }
  const uint8_t* nameIndex = bytes.data() + ofs[HWNAMEINDEX];
  const uint8_t* names = bytes.data() + ofs[HWNAMES];
  const uint8_t* pick = bytes.data() + ofs[HWTOPICINDEX];
  const uint8_t* fileIndex = bytes.data() + ofs[HWFILEINDEX];

  for (uint16_t t = 1; t <= h.HIGHESTTOPIC; ++t) {
    ImageTopic topic;
    topic.number = t;
    const uint16_t hn = getLE16(nameIndex + 2 * (t - 1));
    if (hn != NOTOPICNAME) {
      if (hn >= h.SIZEOFNAMES || hn + 1u + nameRecordLength(names[hn]) > h.SIZEOFNAMES) {
        error = "the name of topic " + std::to_string(t) + " lies outside the names";
        return false;
      }
      topic.hasName = true;
      topic.searchable = nameRecordSearchable(names[hn]);
      for (std::size_t k = 0; k < nameRecordLength(names[hn]); ++k) {
        topic.name.push_back(static_cast<char>(static_cast<uint8_t>(~names[hn + 1 + k])));
      }
    }
    topic.entry = decodeIndexRec(fileIndex + kIndexRecSize * (t - 1));
    if (topic.entry.START != NOHELPAVAILABLE) {
      const auto start = static_cast<uint32_t>(topic.entry.START);
      if (topic.entry.START < 0 || start + topic.entry.COMPLEN > bytes.size() ||
          topic.entry.COMPLEN > h.BIGGESTTOPIC) {
        error = "the text of topic " + std::to_string(t) + " lies outside the file or the buffer";
        return false;
      }
      topic.decoded.resize(2u * topic.entry.COMPLEN);
      topic.decoded.resize(HWDECOMPRESS(topic.entry.COMPLEN, bytes.data() + start,
                                        topic.decoded.data(), h.XLATETABLE, topic.decoded.size()));
    }
    image.topics.push_back(std::move(topic));
  }
  for (uint16_t i = 0; i < h.PICKTOPICS; ++i) {
    const uint16_t t = getLE16(pick + 2 * i);
    if (t == 0 || t > h.HIGHESTTOPIC || !image.topics[t - 1].hasName) {
      error = "index entry " + std::to_string(i + 1) + " names no topic with a name";
      return false;
    }
    image.index.push_back(t);
  }
  return true;
}

}  // namespace tavro::helpc
