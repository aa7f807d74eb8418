// Writing and reading CSV fields.
#include "exchange/csv.h"

namespace {

// Quotes single fields for writing and parses whole CSV texts into rows. readCsv runs one
// CsvReader, whose read calls readRow until the text ends or a problem is set; readRow collects
// fields through readField, which hands those that open with a quote to readQuoted. They share the
// position at_, the line count and the result, and each step leaves at_ on the first character it
// has not consumed.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : text_(text) {
    if (text_.starts_with(kByteOrderMark)) text_.remove_prefix(kByteOrderMark.size());
  }

  CsvRead read() {
    while (at_ < text_.size() && result_.problem.empty()) readRow();
    // Moves the result out, so a reader serves for one read.
    return std::move(result_);
  }

 private:
  bool atLineEnd() const {
    // A CR without an LF after it is ordinary data. Callers check first that at_ is inside the
    // text.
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
    CsvRow row{line_, {}};
    if (atLineEnd()) {  // an empty line
      passLineEnd();
      return;
    }
    for (;;) {
      std::string field;
      // A failed field drops its whole row; rows finished earlier stay in the result.
      if (!readField(field)) return;
      row.fields.push_back(std::move(field));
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
    result_.rows.push_back(std::move(row));
  }

  // Reads one field up to the comma or line end that follows it.
  bool readField(std::string& field) {
    if (at_ < text_.size() && text_[at_] == '"') return readQuoted(field);
    while (at_ < text_.size() && text_[at_] != ',' && !atLineEnd()) {
      if (text_[at_] == '"') {
        fail("a quote inside a field that does not begin with one", line_);
        return false;
      }
      field += text_[at_++];
    }
    return true;
  }

  bool readQuoted(std::string& field) {
    // line_ moves on with line breaks inside the quotes, so an unclosed field is reported where it
    // opened.
    const int opened = line_;
    ++at_;
    for (;;) {
      if (at_ == text_.size()) {
        fail("a quoted field that is never closed", opened);
        return false;
      }
      const char c = text_[at_++];
      if (c == '\n') ++line_;
      if (c != '"') {
        field += c;
      } else if (at_ < text_.size() && text_[at_] == '"') {
        field += '"';
        ++at_;
      } else {
        break;
      }
    }
    if (at_ < text_.size() && text_[at_] != ',' && !atLineEnd()) {
      fail("text after the closing quote of a field", line_);
      return false;
    }
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  CsvRead result_;
};

}  // namespace

std::string csvField(const std::string& text) {
  // Other text passes unchanged, while a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

CsvRead readCsv(std::string_view text) { return CsvReader(text).read(); }
