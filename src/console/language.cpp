// The language in force.
#include "console/language.h"

namespace {

Language current = Language::Japanese;

}  // namespace

void setLanguage(Language language) { current = language; }

Language textLanguage() { return current; }
