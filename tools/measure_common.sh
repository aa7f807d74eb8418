# Shared by the measurement scripts: sample files in a scratch folder, a
# private tmux server, and waiting for the screen. Source it with NAME set
# to the script's name; it defines build, work, socket and the functions.
build=$(realpath "${1:-build}")
work=$(mktemp -d)
socket="$NAME-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
"$build/make_sample_data" "$work"

tmuxc() { tmux -L "$socket" "$@"; }
screen() { tmuxc capture-pane -p -t measure; }

# Waits until the screen shows (or, with -n, no longer shows) a text.
wait_for() {
  local negate=0
  if [ "$1" = -n ]; then negate=1; shift; fi
  for _ in $(seq 1 200); do
    if screen | grep -q -- "$1"; then [ $negate = 0 ] && return 0
    else [ $negate = 1 ] && return 0; fi
    sleep 0.05
  done
  echo "$NAME: timed out waiting for '$1'" >&2
  screen >&2
  exit 1
}

# start_editor DIR PREFIX ARGS...: the editor in a new 80 x 24 pane, run in
# DIR with PREFIX (a command, may be empty) in front of it; waits for the roster.
start_editor() {
  local dir=$1 prefix=$2; shift 2
  tmuxc -f /dev/null new-session -d -s measure -x 80 -y 24 -c "$dir" \
    "exec env LC_ALL=C.UTF-8 TERM=tmux-256color ESCDELAY=25 $prefix $build/rosteredit $*"
  wait_for "ページ"
}
