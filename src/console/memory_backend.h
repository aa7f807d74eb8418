// The in-memory backend for tests: a script of key bytes, a virtual clock
// (a pause costs no real time but is recorded), and the screen readable as
// rows of Shift-JIS bytes or UTF-8 text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/virtual_screen.h"

// Thrown when the logic waits for a key after the script has run out, so
// that a test never hangs.
struct KeyScriptExhausted {};

class MemoryBackend : public ScreenBackend {
 public:
  // Appends key bytes to the script. Byte 3 is the STOP key.
  void type(std::string_view keyBytes);
  // Appends a character that has no Shift-JIS form, as the terminal hands
  // it over: the key kKeyUntypable with the character behind it.
  void typeUntypable(char32_t character);
  // A signal that arrives while the program waits (for a key, or in a
  // pause) once it has read the keys typed so far. One such signal per
  // script.
  void typeSignal(int signalNumber);
  // A signal that arrives now, wherever the program is (a test calls it
  // from inside a file step, for instance).
  void deliverSignal(int signalNumber);
  std::size_t keysLeft() const { return script_.size() - next_; }

  void present(const VirtualScreen& screen) override;
  bool keyWaiting() override;
  std::uint8_t nextKeyByte() override;
  char32_t untypableCharacter() override { return untypableGiven_; }
  void sleepMs(int milliseconds) override;
  bool stopKeyPressed() override;
  int endSignal() override { return signal_; }
  void discardKeys() override;
  void fastConsoleOutput(std::string_view bytes) override;
  std::uint64_t clockMs() override { return clock_; }

  std::uint64_t clock() const { return clock_; }
  const std::vector<int>& pauses() const { return pauses_; }
  int presentCount() const { return presents_; }
  const std::string& fastOutput() const { return fastOutput_; }
  // The screen as last presented, with the highlight, title and status row.
  const VirtualScreen& shown() const { return shown_; }

 private:
  void noteStopKey();
  void noteTypedSignal();

  std::string script_;
  std::size_t next_ = 0;
  // The script position of each untypable key's code, with its character.
  std::map<std::size_t, char32_t> untypables_;
  char32_t untypableGiven_ = 0;
  std::uint64_t clock_ = 0;
  std::vector<int> pauses_;
  int presents_ = 0;
  bool stop_ = false;
  // Script position and number of a signal from typeSignal; -1: none waits.
  std::size_t signalAt_ = 0;
  int typedSignal_ = -1;
  int signal_ = 0;
  VirtualScreen shown_;
  std::string fastOutput_;
};

// A screen row (1-based) as UTF-8, one character per cell pair; bytes that
// do not decode show as '?'.
std::string screenRowText(const VirtualScreen& screen, int row);
