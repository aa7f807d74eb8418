// Preloaded into a tmux server so that it draws the ambiguous-width
// characters two cells wide, as the CJK settings of many terminals do.
#include "console/terminal/ambiguous_width.h"

namespace {

[[gnu::constructor]] void drawAmbiguousWide() { setAmbiguousWide(true); }

}  // namespace
