// The in-memory backend: scripted keys, a virtual clock, recorded output.
#include "console/memory_backend.h"

#include "console/keys.h"
#include "console/sjis.h"

// Typed keys collect in one string, and an index marks the next byte to hand out; signals and
// untypable characters are tied to positions in that string. keyWaiting and nextKeyByte bring the
// STOP and signal flags up to date before they answer, while sleepMs looks only for a due signal.
// Screens, pauses and fast output are recorded for reading back. screenRowText uses none of this
// state and decodes a row of the screen it is given.
void MemoryBackend::type(std::string_view keyBytes) { script_ += keyBytes; }

void MemoryBackend::typeUntypable(char32_t character) {
  script_ += static_cast<char>(kNoCharacterKey);
  // Taken between the two appends, so the map holds the index of the code byte, not of its 0: on
  // an empty script that is 1.
  untypables_[script_.size()] = character;
  script_ += static_cast<char>(kKeyUntypable);
}

void MemoryBackend::typeSignal(int signalNumber) {
  signalAt_ = script_.size();
  typedSignal_ = signalNumber;
}

void MemoryBackend::deliverSignal(int signalNumber) {
  // The first signal stays; a later one is dropped.
  if (signal_ == 0) signal_ = signalNumber;
}

void MemoryBackend::present(const VirtualScreen& screen) {
  ++presents_;
  shown_ = screen;
}

bool MemoryBackend::keyWaiting() {
  // STOP bytes go first because passing them can make a signal due: with A and STOP typed and the
  // signal at 2, reading A leaves the index at 1, and skipping STOP brings it to 2.
  noteStopKey();
  noteTypedSignal();
  return next_ < script_.size() && signal_ == 0;
}

std::uint8_t MemoryBackend::nextKeyByte() {
  noteStopKey();
  noteTypedSignal();
  // Like the terminal, a wait ends when STOP or a signal is seen; the caller
  // halts on the flag.
  if (stop_ || signal_ != 0) return 0;
  if (next_ >= script_.size()) throw KeyScriptExhausted{};
  // Looked up before the index advances, since the map is keyed by this byte's own position.
  const auto untypable = untypables_.find(next_);
  untypableGiven_ = untypable == untypables_.end() ? 0 : untypable->second;
  return static_cast<std::uint8_t>(script_[next_++]);
}

void MemoryBackend::sleepMs(int milliseconds) {
  noteTypedSignal();
  clock_ += static_cast<std::uint64_t>(milliseconds);
  pauses_.push_back(milliseconds);
}

bool MemoryBackend::stopKeyPressed() { return stop_; }

void MemoryBackend::discardKeys() { next_ = script_.size(); }

void MemoryBackend::fastConsoleOutput(std::string_view bytes) { fastOutput_ += bytes; }

void MemoryBackend::noteStopKey() {
  while (next_ < script_.size() && static_cast<std::uint8_t>(script_[next_]) == kKeyStop) {
    stop_ = true;
    ++next_;
  }
}

void MemoryBackend::noteTypedSignal() {
  if (typedSignal_ < 0 || next_ < signalAt_) return;
  deliverSignal(typedSignal_);
  typedSignal_ = -1;
}

namespace {

// One cell's character as UTF-8; '?' when it does not decode. Printable ASCII
// is the same in CP932, so it skips the converter.
std::string singleByteText(std::uint8_t byte) {
  if (isControlByte(byte)) return "?";
  if (byte < 0x80) return std::string(1, static_cast<char>(byte));
  const std::string text = sjisCharToUtf8(std::string(1, static_cast<char>(byte)));
  return text.empty() ? "?" : text;
}

}  // namespace

std::string screenRowText(const VirtualScreen& screen, int row) {
  if (row < 1 || row > kScreenRows) return {};
  const auto& cells = screen.cells[static_cast<std::size_t>(row - 1)];
  std::string text;
  for (std::size_t column = 0; column < cells.size(); ++column) {
    const Cell& cell = cells[column];
    // A lead cell in the last column has no partner and falls through to '?'.
    if (cell.kind == CellKind::Lead && column + 1 < cells.size() &&
        cells[column + 1].kind == CellKind::Trail) {
      const std::string pair{static_cast<char>(cell.byte),
                             static_cast<char>(cells[column + 1].byte)};
      const std::string decoded = sjisCharToUtf8(pair);
      text += decoded.empty() ? "?" : decoded;
      ++column;
    } else if (cell.kind != CellKind::Single) {
      text += '?';
    } else {
      text += singleByteText(cell.byte);
    }
  }
  return text;
}
