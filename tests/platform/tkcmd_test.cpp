// The command processor: key tables, single keys and two-key sequences,
// replacing and adding mappings, a full table, and mouse buttons as keys.

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/script_backend.h"
#include "platform/tkcmd.h"
#include "platform/tkcrt.h"

namespace tavro {
namespace {

constexpr uint8_t kKeys[] = {
    2, 0x00, 0x48, CCUP,        // Up
    1, 0x05, CCUP,              // Ctrl-E
    2, 0x11, 0x13, CCHOME,      // Ctrl-Q S
    2, 0x11, 0x04, CCEND,       // Ctrl-Q D
    2, 0x0B, 0x02, CCBLKBEGIN,  // Ctrl-K B
    1, 0x1B, CCQUIT,            // Esc
    1, 0x0D, CCSELECT,          // Enter
    2, 0x00, 0xEF, CCMOUSESEL,  // left button
    0,
};
// Entries: 4 + 3 + 4 + 4 + 4 + 3 + 3 + 4 bytes, and the end marker.
constexpr uint16_t kKeysBytes = 30;

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script.install();
    ASSERT_TRUE(cp.INIT(kKeys, 64));
  }
  uint16_t next() { return cp.GETCOMMAND(lastKey); }
  ScriptBackend script;
  COMMANDPROCESSOR cp;
  uint16_t lastKey = 0;
};

struct KeyCase {
  const char* name;
  std::vector<uint16_t> keys;
  uint16_t command;
  uint16_t lastKey;
};
std::ostream& operator<<(std::ostream& os, const KeyCase& c) { return os << c.name; }

class CommandKeys : public CommandTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CommandKeys, ReadsTheCommandAndKeepsTheLastKey) {
  const KeyCase& c = GetParam();
  for (uint16_t k : c.keys) script.key(k);
  EXPECT_EQ(next(), c.command);
  EXPECT_EQ(lastKey, c.lastKey);
  EXPECT_TRUE(script.scriptDone()) << "every key of the case is read, no more";
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandKeys,
    ::testing::Values(
        KeyCase{"extended key", {UPARROW}, CCUP, UPARROW},
        KeyCase{"control character", {ctrlKey('e')}, CCUP, ctrlKey('e')},
        KeyCase{"Esc by its character", {ESCAPE}, CCQUIT, ESCAPE},
        KeyCase{"sequence, Ctrl second key", {ctrlKey('q'), ctrlKey('s')}, CCHOME, ctrlKey('s')},
        KeyCase{"sequence, upper-case second key", {ctrlKey('q'), keyWordForChar('S')}, CCHOME,
                keyWordForChar('S')},
        KeyCase{"sequence, lower-case second key", {ctrlKey('q'), keyWordForChar('d')}, CCEND,
                keyWordForChar('d')},
        KeyCase{"sequence, other prefix", {ctrlKey('k'), keyWordForChar('b')}, CCBLKBEGIN, keyWordForChar('b')},
        KeyCase{"sequence, unknown second key", {ctrlKey('q'), keyWordForChar('z')}, CCNONE,
                keyWordForChar('z')},
        KeyCase{"digit is not a Ctrl letter", {ctrlKey('q'), keyWordForChar('3')}, CCNONE, keyWordForChar('3')},
        KeyCase{"unmapped character", {keyWordForChar('m')}, CCCHAR, keyWordForChar('m')},
        KeyCase{"unmapped extended key", {F5}, CCNONE, F5}));

TEST_F(CommandTest, TableIsPackedAsGiven) {
  EXPECT_EQ(cp.TABLEBYTESUSED(), kKeysBytes);
  EXPECT_EQ(cp.COMMANDFOR(1, UPARROW), CCUP);
  EXPECT_EQ(cp.COMMANDFOR(2, ctrlKey('q'), ctrlKey('d')), CCEND);
  EXPECT_EQ(cp.COMMANDFOR(1, F10), CCNONE);
}

TEST_F(CommandTest, AddCommandReplacesAMappingInPlaceAndAddsAnAbsentOne) {
  cp.ADDCOMMAND(CCPREVTOPIC, 1, 0x001B, 0);  // Esc: was CCQUIT
  EXPECT_EQ(cp.GETLASTERROR(), 0);
  EXPECT_EQ(cp.TABLEBYTESUSED(), kKeysBytes) << "a replacement takes no room";
  cp.ADDCOMMAND(CCQUIT, 1, F10, 0);
  EXPECT_EQ(cp.GETLASTERROR(), 0);
  EXPECT_EQ(cp.TABLEBYTESUSED(), kKeysBytes + 4);
  cp.ADDCOMMAND(CCUSER2, 2, ctrlKey('q'), ctrlKey('s'));  // a sequence can be remapped too
  EXPECT_EQ(cp.GETLASTERROR(), 0);
  script.keys({ESCAPE, F10, ctrlKey('q'), keyWordForChar('s')});
  EXPECT_EQ(next(), CCPREVTOPIC);
  EXPECT_EQ(next(), CCQUIT);
  EXPECT_EQ(next(), CCUSER2);
}

TEST_F(CommandTest, AFullTableRefusesNewKeysButStillTakesReplacements) {
  ASSERT_TRUE(cp.INIT(kKeys, kKeysBytes + 4));  // room for one more extended key
  cp.ADDCOMMAND(CCUSER0, 1, F2, 0);
  EXPECT_EQ(cp.GETLASTERROR(), 0);
  cp.ADDCOMMAND(CCUSER1, 1, F9, 0);
  EXPECT_EQ(cp.GETLASTERROR(), EPNONFATAL + ECTABLEFULL);
  EXPECT_EQ(cp.GETLASTERROR(), 0) << "GETLASTERROR clears";
  EXPECT_EQ(cp.COMMANDFOR(1, F9), CCNONE);
  cp.ADDCOMMAND(CCUSER3, 1, F2, 0);
  EXPECT_EQ(cp.GETLASTERROR(), 0);
  EXPECT_EQ(cp.COMMANDFOR(1, F2), CCUSER3);
  EXPECT_EQ(cp.TABLEBYTESUSED(), cp.TABLECAPACITY());
}

TEST_F(CommandTest, BadParametersAreRefused) {
  cp.ADDCOMMAND(300, 1, F2, 0);
  EXPECT_EQ(cp.GETLASTERROR(), EPNONFATAL + ECBADPARAM);
  cp.ADDCOMMAND(CCUSER0, 3, F2, F3);
  EXPECT_EQ(cp.GETLASTERROR(), EPNONFATAL + ECBADPARAM);
  EXPECT_EQ(cp.TABLEBYTESUSED(), kKeysBytes);
}

TEST_F(CommandTest, KeySetsThatDoNotFitOrAreMalformedFailConstruction) {
  COMMANDPROCESSOR small;
  INITSTATUS = 0;
  EXPECT_FALSE(small.INIT(kKeys, kKeysBytes - 1));
  EXPECT_EQ(INITSTATUS, EPNONFATAL + ECTABLEFULL);
  EXPECT_FALSE(small.INITIALIZED());
  const uint8_t broken[] = {5, 1, 2, 3, 4, 5, CCUP, 0};
  EXPECT_FALSE(small.INIT(broken, 64));
  EXPECT_EQ(INITSTATUS, EPNONFATAL + ECBADPARAM);
  EXPECT_TRUE(small.INIT(nullptr, 8));
  EXPECT_EQ(small.TABLEBYTESUSED(), 1);
}

TEST_F(CommandTest, MouseButtonsReadAsKeysOnlyWhenEnabled) {
  script.click(10, 5).key(ENTER);
  // Disabled: the click is thrown away and Enter is read.
  EXPECT_FALSE(cp.MOUSEENABLED());
  EXPECT_EQ(next(), CCSELECT);
  cp.CPOPTIONSON(CPENABLEMOUSE);
  ASSERT_TRUE(cp.MOUSEENABLED());
  script.click(10, 5);
  EXPECT_EQ(next(), CCMOUSESEL);
  EXPECT_EQ(lastKey, MOUSELFT);
  EXPECT_EQ(MOUSEXLO + MOUSEKEYWORDX, 10);
  EXPECT_EQ(MOUSEYLO + MOUSEKEYWORDY, 5);
  script.click(3, 3, MOUSERT);
  EXPECT_EQ(next(), CCNONE) << "an unmapped button has no character";
  cp.CPOPTIONSOFF(CPENABLEMOUSE);
  EXPECT_FALSE(cp.MOUSEENABLED());
}

TEST_F(CommandTest, MouseOptionNeedsADriver) {
  script.initial.mouse = false;
  script.install();
  cp.CPOPTIONSON(CPENABLEMOUSE);
  EXPECT_FALSE(cp.MOUSEENABLED());
}

}  // namespace
}  // namespace tavro
