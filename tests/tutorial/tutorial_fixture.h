#pragma once
// Runs the whole program headless over a small help file that carries the
// topic numbers the tutorial relies on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "help/support/helpfile_writer.h"
#include "platform/script_backend.h"
#include "platform/tkdos.h"
#include "platform/tkheap.h"
#include "shell/globals.h"
#include "shell/motor.h"
#include "tutorial/helpunit.h"

namespace tavro::testsupport {

// A topic text of `lines` lines "<label> line k"; the first line may carry a
// cross-reference to `xref`.
inline Bytes topicText(const std::string& label, int lines, int xref = 0) {
  Bytes text;
  for (int k = 1; k <= lines; ++k) {
    std::string line = label + " line " + std::to_string(k);
    text.insert(text.end(), line.begin(), line.end());
    if (k == 1 && xref > 0) {
      text.push_back(' ');
      text.push_back(4);
      text.push_back(static_cast<uint8_t>(xref & 0xFF));
      text.push_back(static_cast<uint8_t>(xref >> 8));
      text.push_back(5);
      std::string see = "see " + std::to_string(xref);
      text.insert(text.end(), see.begin(), see.end());
      text.push_back(5);
    }
    text.push_back(k == lines ? 0 : 13);
  }
  return text;
}

// Topics 1..170 named "Topic n" (65 is ":"), each with text; topic 24 has
// 40 lines and a cross-reference to topic 30; the index lists them all.
inline HelpFileSpec tutorialSpec(uint16_t colonTopic = 65) {
  HelpFileSpec spec;
  for (uint16_t n = 1; n <= 170; ++n) {
    TopicSpec t;
    t.number = n;
    t.name = n == colonTopic ? ":" : "Topic " + std::to_string(n);
    t.text = topicText("T" + std::to_string(n), n == 24 ? 40 : 3, n == 24 ? 30 : 0);
    spec.topics.push_back(t);
    spec.index.push_back(n);
  }
  return spec;
}

class TutorialRun : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() / ("ttut-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    oldCwd = fs::current_path();
    fs::current_path(dir);
    setProgramDirectory(dir.string());
    setDataDirectory("");
    resetGlobals();
  }
  void TearDown() override {
    std::filesystem::current_path(oldCwd);
    resetHeapBudget();
    std::filesystem::remove_all(dir);
  }
  void install(const HelpFileSpec& spec) {
    Bytes bytes = buildHelpFile(spec);
    std::ofstream f(dir / "TAVRO2.OVL", std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void run() {
    script.install();
    startProgram();
    RUNMOTOR();
    EXPECT_TRUE(script.scriptDone()) << script.eventsLeft() << " scripted events not read";
  }
  // Ends a run: F10, y, and the key of the final screen.
  void quit() { script.key(F10).type("y").key(ENTER); }
  void expectTopic(uint16_t topic) {
    script.then([topic] { EXPECT_EQ(HELPWINDOW.CURRENTTOPIC(), topic); });
  }

  ScriptBackend script;
  std::filesystem::path dir, oldCwd;
};

}  // namespace tavro::testsupport
