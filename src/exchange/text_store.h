// Texts that the import's values point into where the input's own text will
// not do (places, unescaped strings, numbers): copied into blocks that never
// move, so that the views stay good when the store itself is moved.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class TextStore {
 public:
  // The parts one after the other, as one text.
  // Inline at every call: the parts are then a list of known length.
  [[gnu::always_inline]] std::string_view keep(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    if (size > left_) newBlock(size);
    char* const start = free_;
    for (std::string_view part : parts) {
      // An empty part may have no data at all, nor the store a block yet.
      if (part.empty()) continue;
      std::memcpy(free_, part.data(), part.size());
      free_ += part.size();
    }
    left_ -= size;
    return {start, size};
  }

  // The words with a space between each two, as one text.
  std::string_view keepWords(std::span<const std::string_view> words) {
    std::size_t size = words.empty() ? 0 : words.size() - 1;
    for (std::string_view word : words) size += word.size();
    if (size > left_) newBlock(size);
    char* const start = free_;
    for (std::size_t k = 0; k < words.size(); ++k) {
      if (k != 0) *free_++ = ' ';
      if (words[k].empty()) continue;
      std::memcpy(free_, words[k].data(), words[k].size());
      free_ += words[k].size();
    }
    left_ -= size;
    return {start, size};
  }

  // A whole number's decimal digits, written in place.
  template <class Number>
  std::string_view keepNumber(Number number) {
    constexpr std::size_t kRoom = std::numeric_limits<Number>::digits10 + 2;  // digits and sign
    if (left_ < kRoom) newBlock(kRoom);
    char* const start = free_;
    free_ = std::to_chars(start, start + kRoom, number).ptr;
    const auto size = static_cast<std::size_t>(free_ - start);
    left_ -= size;
    return {start, size};
  }

 private:
  static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

  // Kept out of keep, which an import calls for nearly every value.
  [[gnu::noinline]] void newBlock(std::size_t size) {
    const std::size_t block = std::max(kBlockSize, size);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(block));
    free_ = blocks_.back().get();
    left_ = block;
  }

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t left_ = 0;
};
