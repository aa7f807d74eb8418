// Save prompt texts, converted once from UTF-8.
#include "page/save_texts.h"

#include <algorithm>

#include "console/sjis.h"

namespace {

constexpr std::size_t kMessageBytes = 69;

// "（reason）" for each failure.
const std::string& reasonText(SaveFailure failure) {
  auto reason = [](const char* utf8) { return toSjis("（") + toSjis(utf8) + toSjis("）"); };
  static const std::string diskFull = reason("ディスクがいっぱいです");
  static const std::string notWritable = reason("書き込みが禁止されています");
  static const std::string missing = reason("ファイルがありません");
  static const std::string otherFileSystem = reason("別のファイルシステムにあります");
  static const std::string tooShort = reason("ファイルが短くなっています");
  static const std::string other = reason("ディスクエラーです");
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
    case SaveFailure::None:
    case SaveFailure::Other:
      break;
  }
  return other;
}

// A file name that the message line can show as it is.
bool isPlainName(const std::string& name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

}  // namespace

const SaveTexts& saveTexts() {
  static const SaveTexts texts{toSjis("セーブしますか？[y/n]"), toSjis("セーブしました"),
                               toSjis("セーブしませんでした"), toSjis("終了を取り消しました")};
  return texts;
}

std::string saveFailureText(SaveFailure failure) {
  return toSjis("セーブできませんでした") + reasonText(failure);
}

std::string partialSaveText(const std::string& mainFile, const std::string& secondFile,
                            SaveFailure failure) {
  const std::string firstFile = toSjis("1つ目");
  const std::string otherFile = toSjis("2つ目");
  auto text = [&](const std::string& saved, const std::string& notSaved) {
    return saved + toSjis("はセーブ済み、") + notSaved + toSjis("は失敗") + reasonText(failure);
  };
  std::string message = text(isPlainName(mainFile) ? mainFile : firstFile,
                             isPlainName(secondFile) ? secondFile : otherFile);
  if (message.size() > kMessageBytes)
    message = text(isPlainName(mainFile) ? mainFile : firstFile, otherFile);
  if (message.size() > kMessageBytes) message = text(firstFile, otherFile);
  return message;
}
