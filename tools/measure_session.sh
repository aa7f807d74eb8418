#!/usr/bin/env bash
# Measures the real editor on sample data in a private tmux server (80 x 24,
# TERM=tmux-256color, UTF-8): the bytes it sends to the terminal per kind of
# keystroke, its CPU time while it sits idle for 5 seconds, whether it ends
# when its terminal is closed under it, and its peak memory over a session;
# then the system calls of a save of both files (by
# tools/measure_save_syscalls.sh). Usage: tools/measure_session.sh [build-dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
NAME=measure_session
# shellcheck source=tools/measure_common.sh
. "$here/measure_common.sh"

# Starts the editor on sub.q8 as side 2, with COMMAND in front of it (may be empty).
start() { start_editor "$work" "$1" sub.q8; }

stop() {
  tmuxc kill-server 2>/dev/null || true
  # A new server started at once can still meet the old one going down.
  sleep 0.5
}

# Waits until the program has sent nothing more for 300 ms.
settle() {
  local before after
  after=$(stat -c %s "$work/output")
  while :; do
    before=$after
    sleep 0.3
    after=$(stat -c %s "$work/output")
    [ "$before" = "$after" ] && return 0
  done
}

echo "== bytes sent to the terminal per keystroke (average of 20)"
start ""
: > "$work/output"
tmuxc pipe-pane -o -t measure "cat >> '$work/output'"
sleep 0.3
# label | the keys of one round (tmux key names, sent one by one) | keystrokes in it
while IFS='|' read -r label keys strokes; do
  settle
  start_size=$(stat -c %s "$work/output")
  rounds=$(( 20 / strokes ))
  for _ in $(seq 1 "$rounds"); do
    for key in $keys; do tmuxc send-keys -t measure "$key"; sleep 0.05; done
    settle
  done
  printf '  %-44s %6d bytes\n' "$label" $(( ($(stat -c %s "$work/output") - start_size) / 20 ))
done <<'KEYS'
cursor down (Down)|Down|1
cursor up (Up)|Up|1
mark (Space)|Space|1
page turn (PageDown, PageUp in turn)|NPage PPage|2
switch side (Tab)|Tab|1
copy question answered no (c, n)|c n|2
edit menu opened and left (e, Escape)|e Escape|2
KEYS
stop

echo "== CPU time while idle"
start ""
pid=$(tmuxc display -p -t measure '#{pane_pid}')
# schedstat holds the time on a CPU in nanoseconds, finer than stat's ticks.
cpu_ns() { awk '{print $1}' "/proc/$1/schedstat"; }
before=$(cpu_ns "$pid")
sleep 5
after=$(cpu_ns "$pid")
echo "  $(( (after - before) / 1000 )) microseconds of CPU in 5 s idle on the roster"
stop

echo "== the terminal closed under an editor whose shell ignores SIGHUP"
# The server's end closes the pane's terminal; only the shell, which
# ignores it, gets the kernel's SIGHUP, so the editor must see the end itself.
tmuxc -f /dev/null new-session -d -s measure -x 80 -y 24 -c "$work" \
  "trap '' HUP; env LC_ALL=C.UTF-8 TERM=tmux-256color ESCDELAY=25 $build/rosteredit sub.q8; sleep 1"
wait_for "ページ"
shell=$(tmuxc display -p -t measure '#{pane_pid}')
pid=$(awk '{print $1}' "/proc/$shell/task/$shell/children")
before=$(cpu_ns "$pid")
tmuxc kill-server
sleep 2
if [ -d "/proc/$pid" ]; then
  echo "  still running 2 s later, $(( ($(cpu_ns "$pid") - before) / 1000 )) microseconds of CPU since"
  kill -KILL "$pid"
else
  echo "  ended within 2 s"
fi
sleep 0.5

echo "== peak memory of a session (start, four page turns, an edit of 武力, leave)"
if [ -x /usr/bin/time ]; then
  start "/usr/bin/time -v -o '$work/time'"
  for key in NPage NPage NPage PPage Down Down e 5 7 0 Enter; do
    tmuxc send-keys -t measure "$key"; sleep 0.1
  done
  sleep 1.2
  tmuxc send-keys -t measure Escape
  sleep 0.3
  tmuxc send-keys -t measure n
  for _ in $(seq 1 100); do [ -s "$work/time" ] && break; sleep 0.05; done
  grep -E 'Maximum resident set size|Exit status' "$work/time" | sed 's/^\s*/  /'
  stop
else
  echo "  /usr/bin/time is missing (Debian package \"time\")"
fi

echo "== system calls of a save"
"$here/measure_save_syscalls.sh" "$build"
