// The one seam between the console layer and the outside world: show the
// screen, hand over key bytes, sleep. The terminal and in-memory backends
// implement it; the logic never knows which one runs.
#pragma once

#include <cstdint>
#include <string_view>

struct VirtualScreen;

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  // Shows the finished screen; called only when the program is about to wait.
  virtual void present(const VirtualScreen& screen) = 0;
  // True when a key byte can be read without waiting; consumes nothing.
  virtual bool keyWaiting() = 0;
  // The next key byte, waiting as long as it takes. A key without a
  // character arrives as two bytes, 0 and its code.
  virtual std::uint8_t nextKeyByte() = 0;
  // The character behind the byte nextKeyByte gave last, when that byte was
  // the code kKeyUntypable of a character typed that has no Shift-JIS form;
  // 0 for any other byte.
  virtual char32_t untypableCharacter() { return 0; }
  // Sleeps; keys typed meanwhile stay queued.
  virtual void sleepMs(int milliseconds) = 0;
  // True once the STOP key (Ctrl-C) was seen in the input; never delivered as a key byte.
  virtual bool stopKeyPressed() = 0;
  // The number of a signal that asked the session to end (SIGHUP, SIGTERM,
  // SIGINT; SIGHUP too once the terminal went away); 0 while none did. Like
  // the STOP key it also ends a wait. A backend that cannot be told to end
  // keeps this default.
  virtual int endSignal() { return 0; }
  // Drops every key byte queued so far.
  virtual void discardKeys() = 0;
  // Bytes for the old machine's fast console output, outside the screen grid.
  virtual void fastConsoleOutput(std::string_view bytes) = 0;
  // Milliseconds of some clock, for seeding the random generator.
  virtual std::uint64_t clockMs() = 0;
};
