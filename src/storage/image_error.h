// The one error of the disk-image readers: what went wrong, in words, and
// the old run-time's code for it.
#pragma once

#include <stdexcept>
#include <string>

struct ImageError : std::runtime_error {
  // ioCode: 0 when the image's content does not hold together, kIoNotFound
  // when a file or directory is not in it, otherwise the code of the system
  // call that failed (kIoShortRead when the image ended early).
  ImageError(int code, const std::string& message) : std::runtime_error(message), ioCode(code) {}
  int ioCode;
};

// A fault of the image's content.
[[noreturn]] inline void badImage(const std::string& message) { throw ImageError(0, message); }

// The old run-time's code for a failed load from an image: "unknown media
// type" (157) for content that does not hold together, else the call's code.
constexpr int kIoUnknownMedia = 157;
inline int runtimeCodeOf(const ImageError& error) {
  return error.ioCode == 0 ? kIoUnknownMedia : error.ioCode;
}
