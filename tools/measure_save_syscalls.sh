#!/usr/bin/env bash
# Counts the system calls of one save in the real editor: it runs on sample
# data in a private tmux server, strace attaches once the roster is shown,
# S and y are typed, and strace detaches when the result has gone again.
# Usage: tools/measure_save_syscalls.sh [build-dir]   (default: build)
# Prints the count, the calls in the order made, and how many of each; with
# VERBOSE=1 every counted call in full as well.
set -euo pipefail
NAME=measure_save_syscalls
# shellcheck source=tools/measure_common.sh
. "$(dirname "$0")/measure_common.sh"

# measure LABEL ARGS...: one save of the files that ARGS load.
measure() {
  local label=$1; shift
  mkdir -p "$work/run"
  cp "$work"/*.q8 "$work/run"
  rm -f "$work/run"/*.bak
  start_editor "$work/run" "" "$@"
  local pid
  pid=$(tmuxc display -p -t measure '#{pane_pid}')
  strace -f -y -o "$work/trace" -p "$pid" 2>"$work/attach" &
  local tracer=$!
  for _ in $(seq 1 100); do grep -q attached "$work/attach" && break; sleep 0.05; done
  tmuxc send-keys -t measure s
  wait_for "セーブしますか"
  tmuxc send-keys -t measure y
  wait_for "セーブしました"
  wait_for -n "セーブしました"
  kill -INT "$tracer"
  wait "$tracer" 2>/dev/null || true
  tmuxc kill-server
  # Terminal traffic and the waits for keys are not the save's.
  local calls
  calls=$(grep -v -e '/dev/pts' -e '/dev/tty' -e 'resumed>' -e '^[0-9]* +++' -e '^[0-9]* ---' "$work/trace" |
          grep -v -E '^[0-9]+ +(poll|pselect6|select|clock_nanosleep|nanosleep|rt_sigaction|rt_sigprocmask|restart_syscall)\(' |
          grep -E '^[0-9]+ +[a-z0-9_]+\(' || true)
  echo "$label: $(printf '%s\n' "$calls" | grep -c . ) calls"
  printf '%s\n' "$calls" | sed -E 's/^[0-9]+ +([a-z0-9_]+)\(.*/\1/' | paste -s -d ' ' |
    fold -s -w 96 | sed -e 's/ *$//' -e 's/^/  order: /'
  if [ -n "${VERBOSE:-}" ]; then printf '%s\n' "$calls" | sed 's/^/      /'; fi
  printf '%s\n' "$calls" | sed -E 's/^[0-9]+ +([a-z0-9_]+)\(.*/\1/' | sort | uniq -c | sort -rn |
    awk '{printf "    %-12s %s\n", $2, $1}'
}

measure "kvdata.q8" ""
measure "kvdata.q8 and sub.q8" "sub.q8"
measure "savedata.q8 slot 3" "-s3"
