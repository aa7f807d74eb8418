// Save prompt texts, converted once from UTF-8.
#include "page/save_texts.h"

#include "console/sjis.h"

namespace {

std::string failed(const char* reasonUtf8) {
  return toSjis("セーブできませんでした（") + toSjis(reasonUtf8) + toSjis("）");
}

}  // namespace

const SaveTexts& saveTexts() {
  static const SaveTexts texts{toSjis("セーブしますか？[y/n]"), toSjis("セーブしました"),
                               toSjis("セーブしませんでした")};
  return texts;
}

const std::string& saveFailureText(SaveFailure failure) {
  static const std::string diskFull = failed("ディスクがいっぱいです");
  static const std::string notWritable = failed("書き込みが禁止されています");
  static const std::string missing = failed("ファイルがありません");
  static const std::string otherFileSystem = failed("別のファイルシステムにあります");
  static const std::string tooShort = failed("ファイルが短くなっています");
  static const std::string imageChanged = failed("イメージが変更されています");
  static const std::string other = failed("ディスクエラーです");
  switch (failure) {
    case SaveFailure::DiskFull:
      return diskFull;
    case SaveFailure::NotWritable:
      return notWritable;
    case SaveFailure::Missing:
      return missing;
    case SaveFailure::OtherFileSystem:
      return otherFileSystem;
    case SaveFailure::TooShort:
      return tooShort;
    case SaveFailure::ImageChanged:
      return imageChanged;
    case SaveFailure::None:
    case SaveFailure::Other:
      break;
  }
  return other;
}
