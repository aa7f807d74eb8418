#!/usr/bin/env bash
# Counts the system calls of one save in the real editor: it runs on sample
# data in a private tmux server, strace attaches once the roster is shown,
# S and y are typed, and strace detaches when the result has gone again.
# Usage: tools/measure_save_syscalls.sh [build-dir]   (default: build)
# With VERBOSE=1 every counted call is listed too.
set -euo pipefail
build=$(realpath "${1:-build}")
work=$(mktemp -d)
socket="measure-save-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$build/make_sample_data" "$work"

screen() { tmux -L "$socket" capture-pane -p -t measure; }

# Waits until the screen shows (or, with -n, no longer shows) a text.
wait_for() {
  local negate=0
  if [ "$1" = -n ]; then negate=1; shift; fi
  for _ in $(seq 1 200); do
    if screen | grep -q -- "$1"; then [ $negate = 0 ] && return 0
    else [ $negate = 1 ] && return 0; fi
    sleep 0.05
  done
  echo "measure_save_syscalls: timed out waiting for '$1'" >&2
  screen >&2
  exit 1
}

# measure LABEL ARGS...: one save of the files that ARGS load.
measure() {
  local label=$1; shift
  mkdir -p "$work/run"
  cp "$work"/*.q8 "$work/run"
  rm -f "$work/run"/*.bak
  tmux -L "$socket" -f /dev/null new-session -d -s measure -x 80 -y 24 -c "$work/run" \
    "exec env LC_ALL=C.UTF-8 TERM=tmux-256color ESCDELAY=25 $build/rosteredit $*"
  wait_for "ページ"
  local pid
  pid=$(tmux -L "$socket" display -p -t measure '#{pane_pid}')
  strace -f -y -o "$work/trace" -p "$pid" 2>"$work/attach" &
  local tracer=$!
  for _ in $(seq 1 100); do grep -q attached "$work/attach" && break; sleep 0.05; done
  tmux -L "$socket" send-keys -t measure s
  wait_for "セーブしますか"
  tmux -L "$socket" send-keys -t measure y
  wait_for "セーブしました"
  wait_for -n "セーブしました"
  kill -INT "$tracer"
  wait "$tracer" 2>/dev/null || true
  tmux -L "$socket" kill-server
  # Terminal traffic and the waits for keys are not the save's.
  local calls
  calls=$(grep -v -e '/dev/pts' -e '/dev/tty' -e 'resumed>' -e '^[0-9]* +++' -e '^[0-9]* ---' "$work/trace" |
          grep -v -E '^[0-9]+ +(poll|pselect6|select|clock_nanosleep|nanosleep|rt_sigaction|rt_sigprocmask|restart_syscall)\(' |
          grep -E '^[0-9]+ +[a-z0-9_]+\(' || true)
  echo "$label: $(printf '%s\n' "$calls" | grep -c . ) calls"
  if [ -n "${VERBOSE:-}" ]; then printf '%s\n' "$calls" | sed 's/^/      /'; fi
  printf '%s\n' "$calls" | sed -E 's/^[0-9]+ +([a-z0-9_]+)\(.*/\1/' | sort | uniq -c | sort -rn |
    awk '{printf "    %-12s %s\n", $2, $1}'
}

measure "kvdata.q8" ""
measure "kvdata.q8 and sub.q8" "sub.q8"
measure "savedata.q8 slot 3" "-s3"
