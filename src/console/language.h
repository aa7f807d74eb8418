// The language of every text the program shows, chosen once at start-up
// (--lang, or ROSTEREDIT_LANG); Japanese unless English was asked for.
#pragma once

enum class Language { Japanese, English };

void setLanguage(Language language);
Language textLanguage();

// The one of two texts (or tables of texts) that belongs to the language in force.
template <typename Texts>
const Texts& inLanguage(const Texts& japanese, const Texts& english) {
  return textLanguage() == Language::English ? english : japanese;
}
