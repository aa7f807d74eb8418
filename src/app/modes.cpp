// The choice of mode.
#include "app/modes.h"

#include "app/options.h"

// The order of the tests does not matter for accepted options, since readLongOptions refuses a mix
// of modes.
Mode modeOf(const LongOptions& options) {
  if (options.has("dump") || options.has("dump-all")) return Mode::Dump;
  if (options.has("import") || options.has("set")) return Mode::Import;
  if (options.has("diff") || options.has("diff-slot")) return Mode::Diff;
  return Mode::Editor;
}
