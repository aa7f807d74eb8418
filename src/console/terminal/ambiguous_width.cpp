// The ambiguous-width set and the program's own wcwidth, which the
// dynamically linked ncurses calls instead of glibc's.
#include "console/terminal/ambiguous_width.h"

#include <dlfcn.h>

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {

struct CodeRange {
  char32_t first;
  char32_t last;
};

// Every Unicode East Asian Ambiguous character that a CP932 double-byte code
// decodes to (2,186 codes; some decode to the same character). Sorted.
constexpr CodeRange kAmbiguousRanges[] = {
    {0x00A7, 0x00A8}, {0x00B0, 0x00B1}, {0x00B4, 0x00B4}, {0x00B6, 0x00B6}, {0x00D7, 0x00D7},
    {0x00F7, 0x00F7}, {0x0391, 0x03A1}, {0x03A3, 0x03A9}, {0x03B1, 0x03C1}, {0x03C3, 0x03C9},
    {0x0401, 0x0401}, {0x0410, 0x044F}, {0x0451, 0x0451}, {0x2010, 0x2010}, {0x2015, 0x2015},
    {0x2018, 0x2019}, {0x201C, 0x201D}, {0x2020, 0x2021}, {0x2025, 0x2026}, {0x2030, 0x2030},
    {0x2032, 0x2033}, {0x203B, 0x203B}, {0x2103, 0x2103}, {0x2116, 0x2116}, {0x2121, 0x2121},
    {0x212B, 0x212B}, {0x2160, 0x2169}, {0x2170, 0x2179}, {0x2190, 0x2193}, {0x21D2, 0x21D2},
    {0x21D4, 0x21D4}, {0x2200, 0x2200}, {0x2202, 0x2203}, {0x2207, 0x2208}, {0x220B, 0x220B},
    {0x2211, 0x2211}, {0x221A, 0x221A}, {0x221D, 0x2220}, {0x2225, 0x2225}, {0x2227, 0x222C},
    {0x222E, 0x222E}, {0x2234, 0x2235}, {0x223D, 0x223D}, {0x2252, 0x2252}, {0x2260, 0x2261},
    {0x2266, 0x2267}, {0x226A, 0x226B}, {0x2282, 0x2283}, {0x2286, 0x2287}, {0x22A5, 0x22A5},
    {0x22BF, 0x22BF}, {0x2312, 0x2312}, {0x2460, 0x2473}, {0x2500, 0x2503}, {0x250C, 0x250C},
    {0x250F, 0x2510}, {0x2513, 0x2514}, {0x2517, 0x2518}, {0x251B, 0x251D}, {0x2520, 0x2520},
    {0x2523, 0x2525}, {0x2528, 0x2528}, {0x252B, 0x252C}, {0x252F, 0x2530}, {0x2533, 0x2534},
    {0x2537, 0x2538}, {0x253B, 0x253C}, {0x253F, 0x253F}, {0x2542, 0x2542}, {0x254B, 0x254B},
    {0x25A0, 0x25A1}, {0x25B2, 0x25B3}, {0x25BC, 0x25BD}, {0x25C6, 0x25C7}, {0x25CB, 0x25CB},
    {0x25CE, 0x25CF}, {0x25EF, 0x25EF}, {0x2605, 0x2606}, {0x2640, 0x2640}, {0x2642, 0x2642},
    {0x266A, 0x266A}, {0x266D, 0x266D}, {0x266F, 0x266F}, {0xE000, 0xE757},
};

bool wideAmbiguous = false;

using WcwidthFunction = int (*)(wchar_t);

// glibc's wcwidth, found behind ours.
int systemWcwidth(wchar_t character) {
  static const auto next = reinterpret_cast<WcwidthFunction>(dlsym(RTLD_NEXT, "wcwidth"));
  return next != nullptr ? next(character) : 1;
}

}  // namespace

bool isAmbiguousWidth(char32_t codePoint) {
  const auto* range = std::upper_bound(
      std::begin(kAmbiguousRanges), std::end(kAmbiguousRanges), codePoint,
      [](char32_t value, const CodeRange& candidate) { return value < candidate.first; });
  if (range == std::begin(kAmbiguousRanges)) return false;
  return codePoint <= std::prev(range)->last;
}

void setAmbiguousWide(bool wide) { wideAmbiguous = wide; }

int glyphWidth(char32_t codePoint) { return wcwidth(static_cast<wchar_t>(codePoint)); }

// Replaces glibc's wcwidth for the whole process, so that ncurses lays out
// the ambiguous characters as the terminal draws them. (glibc's declaration
// names the parameter __c, a name only the C library may use.)
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int wcwidth(wchar_t character) noexcept {
  if (wideAmbiguous && isAmbiguousWidth(static_cast<char32_t>(character))) return 2;
  return systemWcwidth(character);
}
