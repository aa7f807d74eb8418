// The JSON import in the form that --dump=json writes, read from the text
// itself: an array of objects, one a record, whose values are whole numbers,
// strings and booleans, or arrays and objects of those. The reader takes one
// record at a time into a small tape of tokens, whose strings and numbers
// are views into the text; a string with escapes (a name holding a quote or
// a backslash) is kept unescaped in the read's texts. It takes no text that
// simdjson would read otherwise: a text in any other form, or not valid JSON,
// it gives up on, and the import then reads it with simdjson.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "exchange/text_store.h"

// The type of a value. A key of a record takes one of the first three.
enum class JsonType : std::uint8_t { Integer, Boolean, Text, Array, Object, Other };

struct FormToken {
  const char* at;      // of a scalar its bytes in the text: a string's inside its quotes
  std::uint32_t size;  // of a scalar its bytes, of an array its items, of an object its members
  JsonType type;
};

// A value of the tape; an array or an object is followed there by what it
// holds: an object by each member's key and value.
struct FormValue {
  const FormToken* token;
};

// The tokens that stand for the values held in one: an array's items and an
// object's keys with their values.
inline std::size_t tokensHeld(const FormToken& token) {
  return token.type == JsonType::Array    ? token.size
         : token.type == JsonType::Object ? std::size_t{2} * token.size
                                          : 0;
}

struct FormMember {
  std::string_view key;
  FormValue value;
};

// The items of an array, scalars of one token each, or the members of an
// object, each its key's token and then its value's; iterated as simdjson's.
template <bool kMembers>
class FormRange {
 public:
  using Item = std::conditional_t<kMembers, FormMember, FormValue>;

  FormRange(const FormToken* first, std::size_t count) : first_(first), count_(count) {}
  std::size_t size() const { return count_; }

  class Iterator {
   public:
    Iterator(const FormToken* at, std::size_t left) : at_(at), left_(left) {}
    Item operator*() const {
      if constexpr (kMembers)
        return {{at_->at, at_->size}, {at_ + 1}};
      else
        return {at_};
    }
    Iterator& operator++() {
      at_ += kMembers ? 2 + tokensHeld(at_[1]) : 1;
      --left_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return left_ != other.left_; }

   private:
    const FormToken* at_;
    std::size_t left_;  // the items from here on
  };
  Iterator begin() const { return {first_, count_}; }
  Iterator end() const { return {first_, 0}; }

 private:
  const FormToken* first_;
  std::size_t count_;
};

using FormItems = FormRange<false>;
using FormMembers = FormRange<true>;

// What the import's reader asks of a value, as it asks it of simdjson's.
inline JsonType jsonTypeOf(FormValue value) { return value.token->type; }
// A scalar's text as a CSV cell holds it: its bytes in the text.
inline std::string_view scalarText(FormValue value, TextStore& /*texts*/) {
  return {value.token->at, value.token->size};
}
inline FormItems itemsOf(FormValue value) { return {value.token + 1, value.token->size}; }
inline FormMembers membersOf(FormValue value) { return {value.token + 1, value.token->size}; }

// The records of a text, one after the other.
class JsonFormText {
 public:
  // text: without a byte-order mark; texts: where strings with escapes go.
  JsonFormText(std::string_view text, TextStore& texts);

  enum class Next { Record, End, OutOfForm };
  // The next record, then in record(); End after the last, with nothing
  // but white space after the array; OutOfForm as soon as the text leaves
  // the form, or is not valid JSON.
  Next next();
  FormMembers record() const { return membersOf({tape_.data()}); }

 private:
  enum class State { Before, InArray, After };

  void skipSpace();
  bool passNextLine();
  void skipLineBreak();
  void skipAfterValue();
  void skipAnySpace();
  bool scanRecord();
  bool isAtLead(std::uint32_t count) const;
  void keepLead(std::uint32_t count, const char* from, const FormToken& key);
  bool passFirstLineBreak(char close);
  bool passComma();
  template <JsonType kType>
  bool scanHeld();
  bool scanKey();
  bool scanValue();
  bool scanScalar();
  bool scanString();
  const char* stringStop(const char* from) const;
  bool scanEscapedString(const char* start, const char* stop);
  bool addCodePoint(const char* digits);
  bool scanNumber();
  bool scanWord(std::string_view word, JsonType type);
  char here() const { return at_ != end_ ? *at_ : '\0'; }

  const char* at_;
  const char* end_;
  TextStore& texts_;
  State state_ = State::Before;
  // The bytes of a record from the end of a value (or its brace) up to the
  // next member's value, and its key's place among them.
  struct Lead {
    const char* at = nullptr;
    std::uint32_t size = 0;  // none: no record's bytes are taken as it
    std::uint32_t keyOffset = 0;
    std::uint32_t keySize = 0;
  };
  std::vector<Lead> leads_;      // of the records before, at each member's place
  std::vector<FormToken> tape_;  // the record's
  std::string unescaped_;        // a string with escapes, as it is made
};
