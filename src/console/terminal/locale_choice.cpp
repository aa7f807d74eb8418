// Picking the locale at start: the user's, or C.UTF-8.
#include "console/terminal/locale_choice.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <iterator>
#include <string>

namespace {

// "Shift_JIS" and "shift-jis" are the same name.
std::string normalised(std::string_view name) {
  std::string result;
  for (const char c : name)
    if (c != '-' && c != '_')
      result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

bool isUsableCodeset(std::string_view codeset) {
  const std::string name = normalised(codeset);
  constexpr std::string_view kUsable[] = {"UTF8", "SHIFTJIS", "SJIS", "CP932", "WINDOWS31J"};
  return std::ranges::find(kUsable, name) != std::end(kUsable);
}

void chooseLocale() {
  if (std::setlocale(LC_ALL, "") != nullptr && isUsableCodeset(nl_langinfo(CODESET))) return;
  std::setlocale(LC_ALL, "C.UTF-8");
}
