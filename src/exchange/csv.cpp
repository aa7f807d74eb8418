// Writing and reading CSV fields.
#include "exchange/csv.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The bytes at which a field that is not quoted may end or go wrong.
constexpr std::array<bool, 256> kPlainStops = [] {
  std::array<bool, 256> stops{};
  for (const char c : {',', '\n', '\r', '"'}) stops[static_cast<unsigned char>(c)] = true;
  return stops;
}();

class CsvReader {
 public:
  CsvReader(std::string_view text, TextStore& store) : text_(text), store_(store) {
    if (text_.starts_with(kByteOrderMark)) text_.remove_prefix(kByteOrderMark.size());
  }

  CsvViews read() {
    while (at_ < text_.size() && result_.problem.empty()) readRow();
    return std::move(result_);
  }

 private:
  bool atLineEnd() const {
    return text_[at_] == '\n' ||
           (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n');
  }

  void passLineEnd() {
    at_ += text_[at_] == '\r' ? 2u : 1u;
    ++line_;
  }

  void fail(std::string problem, int line) {
    result_.problem = std::move(problem);
    result_.problemLine = line;
  }

  void readRow() {
    CsvViewRow row{line_, {}};
    if (atLineEnd()) {  // an empty line
      passLineEnd();
      return;
    }
    row.fields.reserve(fieldsPerRow_);
    for (;;) {
      std::string_view field;
      if (!readField(field)) return;
      row.fields.push_back(field);
      if (at_ == text_.size()) break;
      if (text_[at_] == ',') {
        ++at_;
        // A comma at the very end leaves one more, empty field.
        if (at_ < text_.size()) continue;
        row.fields.emplace_back();
        break;
      }
      passLineEnd();
      break;
    }
    fieldsPerRow_ = row.fields.size();
    result_.rows.push_back(std::move(row));
  }

  // Reads one field up to the comma or line end that follows it.
  bool readField(std::string_view& field) {
    if (at_ < text_.size() && text_[at_] == '"') return readQuoted(field);
    const std::size_t start = at_;
    const char* const end = text_.data() + text_.size();
    for (;;) {
      // Through a local pointer: the reader's members stay out of the loop.
      const char* at = text_.data() + at_;
      while (at != end && !kPlainStops[static_cast<unsigned char>(*at)]) ++at;
      at_ = static_cast<std::size_t>(at - text_.data());
      if (at_ == text_.size() || text_[at_] == ',' || atLineEnd()) break;
      if (text_[at_] == '"') {
        fail("a quote inside a field that does not begin with one", line_);
        return false;
      }
      ++at_;  // a CR that ends no line
    }
    field = text_.substr(start, at_ - start);
    return true;
  }

  bool readQuoted(std::string_view& field) {
    const int opened = line_;
    ++at_;
    std::string unquoted;  // only for a field with doubled quotes
    bool doubled = false;
    for (;;) {
      const std::size_t start = at_;
      const std::size_t quote = text_.find('"', at_);
      if (quote == std::string_view::npos) {
        fail("a quoted field that is never closed", opened);
        return false;
      }
      const std::string_view part = text_.substr(start, quote - start);
      line_ += static_cast<int>(std::count(part.begin(), part.end(), '\n'));
      at_ = quote + 1;
      const bool again = at_ < text_.size() && text_[at_] == '"';
      if (!again && !doubled) {
        field = part;
        break;
      }
      doubled = true;
      unquoted.append(part);
      if (!again) {
        field = store_.keep({unquoted});
        break;
      }
      unquoted += '"';
      ++at_;
    }
    if (at_ < text_.size() && text_[at_] != ',' && !atLineEnd()) {
      fail("text after the closing quote of a field", line_);
      return false;
    }
    return true;
  }

  std::string_view text_;
  TextStore& store_;
  std::size_t at_ = 0;
  int line_ = 1;
  std::size_t fieldsPerRow_ = 0;
  CsvViews result_;
};

}  // namespace

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

CsvViews readCsvViews(std::string_view text, TextStore& store) {
  return CsvReader(text, store).read();
}
