# Shared by the terminal end-to-end tests (sourced): a private tmux server of 80 x 24 on
# a socket in the test's own folder, the program run in its one pane with no display
# and a UTF-8 xterm terminal type, and waits for what the pane shows.
#
# Needs: $work (the test's temporary folder), $program; the program's error stream goes
# to program.err there, or with pane_errors=terminal to the pane itself, as it does when
# a person starts the program from a shell. Provides start_pane, pane,
# pane_flag, keys, wait_for, stop_pane, program_pid.

tmux_socket=$work/tmux.sock
: >"$work/tmux.conf"
tmux_pid=

tmx() { tmux -S "$tmux_socket" -f "$work/tmux.conf" "$@"; }

# The pane runs the program, then reports its exit status and the terminal's modes
# (stty) in files, and stays open so its screen can still be read.
start_pane() {
  local errors="2>\"$work/program.err\""
  [[ ${pane_errors:-} == terminal ]] && errors=
  cat >"$work/pane.sh" <<PANE
# The inner shell notes its pid, then becomes the program.
sh -c 'echo \$\$ >"$work/program.pid"; exec "\$@"' program \
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  "$program" "\$@" $errors
echo "exit \$?" >"$work/exit.txt"
stty -a >"$work/stty.txt"
echo "pane: the program ended"
exec sleep 600
PANE
  tmx new-session -d -x 80 -y 24 "exec sh -c 'exec sh \"$work/pane.sh\"'"
  tmux_pid=$(tmx display-message -p '#{pid}')
  wait_for 10 "the program's pid" test -s "$work/program.pid"
  program_pid=$(cat "$work/program.pid")
}

stop_pane() {
  [[ -n $tmux_pid ]] || return 0
  kill "$tmux_pid" 2>/dev/null || true
  # The server is not our child: wait for it to go by its pid.
  timeout 10 tail --pid="$tmux_pid" -f /dev/null 2>/dev/null || true
  tmux_pid=
}

pane() { tmx capture-pane -p; }
# One of tmux's flags for the pane: alternate_on, cursor_flag, mouse_any_flag, ...
pane_flag() { tmx display-message -p "#{$1}"; }
keys() { tmx send-keys "$@"; }

# wait_for SECONDS WHAT CMD...: runs CMD until it succeeds, or fails the test.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || fail "gave up waiting for $what; the pane shows:
$(pane 2>/dev/null)"
    sleep 0.02
  done
}

shows() { pane | grep -qF -- "$1"; }
