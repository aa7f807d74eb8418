// Save prompt texts in both languages, converted once from UTF-8.
#include "page/save_texts.h"

#include <algorithm>

#include "console/language.h"
#include "console/sjis.h"

namespace {

// Supplies the save prompt's fixed texts and builds its failure messages from short pieces. The
// texts of both languages are built on the first call and only read afterwards. saveFailureText()
// sets a reason between two pieces; partialSaveText() also names both files and gives up those
// names, the second one first, until the line fits this limit, counted in Shift-JIS bytes.
constexpr std::size_t kMessageBytes = 69;

// The words around the reason of a failure, and the reasons.
struct FailureTexts {
  std::string failedBefore, failedAfter;  // around the reason of a failed save
  // A partial save: the saved file, savedAfter, the other file, notSavedAfter,
  // the reason, failedAfter; "1つ目" and "2つ目" where a name will not do.
  std::string savedAfter, notSavedAfter, firstFile, secondFile;
  std::string diskFull, notWritable, missing, otherFileSystem, tooShort, imageChanged, other;
};

// The initialisers fill FailureTexts by position, and every field is a std::string, so two swapped
// lines would still compile. A new field needs its text at the same place here and in
// englishFailures().
FailureTexts japaneseFailures() {
  const auto sjis = [](const char* utf8) { return toSjis(utf8); };
  return {sjis("セーブできませんでした（"),
          sjis("）"),
          sjis("はセーブ済み、"),
          sjis("は失敗（"),
          sjis("1つ目"),
          sjis("2つ目"),
          sjis("ディスクがいっぱいです"),
          sjis("書き込みが禁止されています"),
          sjis("ファイルがありません"),
          sjis("別のファイルシステムにあります"),
          sjis("ファイルが短くなっています"),
          sjis("イメージが変更されています"),
          sjis("ディスクエラーです")};
}

FailureTexts englishFailures() {
  return {"Not saved: ",
          "",
          " saved, ",
          " not: ",
          "file 1",
          "file 2",
          "the disk is full",
          "writing is not allowed",
          "the file is missing",
          "on another file system",
          "the file has become short",
          "the image changed since it was loaded",
          "a disk error"};
}

const FailureTexts& failureTexts() {
  static const FailureTexts japanese = japaneseFailures();
  static const FailureTexts english = englishFailures();
  return inLanguage(japanese, english);
}

const std::string& reasonText(SaveFailure failure) {
  const FailureTexts& texts = failureTexts();
  switch (failure) {
    case SaveFailure::DiskFull:
      return texts.diskFull;
    case SaveFailure::NotWritable:
      return texts.notWritable;
    case SaveFailure::Missing:
      return texts.missing;
    case SaveFailure::OtherFileSystem:
      return texts.otherFileSystem;
    case SaveFailure::TooShort:
      return texts.tooShort;
    case SaveFailure::ImageChanged:
      return texts.imageChanged;
    // None has no text of its own and gets the general one, as Other does.
    case SaveFailure::None:
    case SaveFailure::Other:
      break;
  }
  return texts.other;
}

// A file name that the message line can show as it is.
bool isPlainName(const std::string& name) {
  // all_of() is true for an empty range, so the empty name is ruled out first. A space or a byte
  // from 0x80 up also fails, whether char is signed or not.
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

}  // namespace

const SaveTexts& saveTexts() {
  static const SaveTexts japanese{toSjis("セーブしますか？[y/n]"), toSjis("セーブしました"),
                                  toSjis("セーブしませんでした"), toSjis("終了を取り消しました")};
  static const SaveTexts english{toSjis("Save now? [y/n]"), toSjis("Saved."), toSjis("Not saved."),
                                 toSjis("Not left: the changes are kept.")};
  return inLanguage(japanese, english);
}

std::string saveFailureText(SaveFailure failure) {
  const FailureTexts& texts = failureTexts();
  return texts.failedBefore + reasonText(failure) + texts.failedAfter;
}

std::string partialSaveText(const std::string& mainFile, const std::string& secondFile,
                            SaveFailure failure) {
  const FailureTexts& texts = failureTexts();
  auto text = [&](const std::string& saved, const std::string& notSaved) {
    return saved + texts.savedAfter + notSaved + texts.notSavedAfter + reasonText(failure) +
           texts.failedAfter;
  };
  const std::string first = isPlainName(mainFile) ? mainFile : texts.firstFile;
  std::string message = text(first, isPlainName(secondFile) ? secondFile : texts.secondFile);
  // With the longest Japanese reason (30 bytes), two 9-byte names give 9 + 14 + 9 + 8 + 30 + 2 =
  // 72 bytes; "2つ目" (5 bytes) brings that to 68, and the main name stays.
  if (message.size() > kMessageBytes) message = text(first, texts.secondFile);
  // An 11-byte main name would still give 70, so both names go. That leaves at most 64 bytes in
  // Japanese, so no check follows; a longer reason must keep within the limit.
  if (message.size() > kMessageBytes) message = text(texts.firstFile, texts.secondFile);
  return message;
}
