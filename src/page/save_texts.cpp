// Save prompt texts in both languages, converted once from UTF-8.
#include "page/save_texts.h"

#include "console/language.h"
#include "console/sjis.h"

namespace {

struct FailureTexts {
  std::string diskFull, notWritable, missing, otherFileSystem, tooShort, imageChanged, other;
};

std::string failed(const char* reasonUtf8) {
  return toSjis("セーブできませんでした（") + toSjis(reasonUtf8) + toSjis("）");
}

std::string failedInEnglish(const char* reason) {
  return toSjis(std::string("Not saved: ") + reason);
}

FailureTexts japaneseFailures() {
  return {failed("ディスクがいっぱいです"),     failed("書き込みが禁止されています"),
          failed("ファイルがありません"),       failed("別のファイルシステムにあります"),
          failed("ファイルが短くなっています"), failed("イメージが変更されています"),
          failed("ディスクエラーです")};
}

FailureTexts englishFailures() {
  return {failedInEnglish("the disk is full"),
          failedInEnglish("writing is not allowed"),
          failedInEnglish("the file is missing"),
          failedInEnglish("on another file system"),
          failedInEnglish("the file has become short"),
          failedInEnglish("the image changed since it was loaded"),
          failedInEnglish("a disk error")};
}

}  // namespace

const SaveTexts& saveTexts() {
  static const SaveTexts japanese{toSjis("セーブしますか？[y/n]"), toSjis("セーブしました"),
                                  toSjis("セーブしませんでした")};
  static const SaveTexts english{toSjis("Save now? [y/n]"), toSjis("Saved."), toSjis("Not saved.")};
  return inLanguage(japanese, english);
}

const std::string& saveFailureText(SaveFailure failure) {
  static const FailureTexts japanese = japaneseFailures();
  static const FailureTexts english = englishFailures();
  const FailureTexts& texts = inLanguage(japanese, english);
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
    case SaveFailure::None:
    case SaveFailure::Other:
      break;
  }
  return texts.other;
}
