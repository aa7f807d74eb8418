// Which run the command line asks for: the editor on the terminal, or one of
// the runs for scripts that need none.
#pragma once

struct LongOptions;

enum class Mode { Editor, Dump, Import, Diff };

// --dump or --dump-all; --import or --set; --diff or --diff-slot; else the
// editor. (readLongOptions refuses two of them together.)
Mode modeOf(const LongOptions& options);
