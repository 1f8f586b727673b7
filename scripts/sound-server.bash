# A private sound server for tests, to be sourced, configured as desktops configure it,
# with one null sink at 44200 Hz mono standing for the hardware, reached through a
# socket in a private folder. TONQUIL_SOUND_SERVER chooses which:
#   pulseaudio (the default): PulseAudio with the modules of Debian's default.pa that
#     need no hardware, module-suspend-on-idle among them (an idle sink is suspended
#     after 5 s); the sink runs at the keypad's own format, so nothing is resampled and
#     its monitor carries the played samples bit for bit;
#   pipewire: PipeWire, WirePlumber and pipewire-pulse in Debian 12's stock
#     configuration under a D-Bus session of their own (idle nodes are suspended after
#     5 s); the graph runs at 48 kHz, so the monitor carries the sound resampled.
# Nothing keeps the sink awake: a test records the monitor only while it records what
# it checks, as a listener would. A test may start the server late, stop it, or kill
# it and start it again.
#
#   source scripts/sound-server.bash
#   sound_server_setup DIR   # DIR: a private folder; exports the clients' environment
#   sound_server_start       # starts the server; SOUND_SERVER_PID names the process
#                            # the clients talk to, to stop or kill
#   sound_server_stop        # stops every process of it by its PID (continued first)
#   sound_decode FILE        # prints the DTMF keys a raw recording of the monitor holds
#   sound_wait_decoded FILE KEYS SECONDS
#                            # waits at most SECONDS until the recording decodes to KEYS
#
# The clients' environment (PULSE_SERVER, PULSE_CLIENTCONFIG, XDG_RUNTIME_DIR, HOME,
# TONQUIL_SINK_MONITOR) is valid before the server runs, as on a desktop whose server
# comes up after the programs. Clients never start a server of their own.

SOUND_SERVER_KIND=${TONQUIL_SOUND_SERVER:-pulseaudio}
SOUND_SERVER_SINK=tonquil
SOUND_SERVER_PID=
SOUND_SERVER_SESSION_PID=

sound_server_setup() {
  SOUND_SERVER_DIR=$1
  mkdir -p -m 700 "$SOUND_SERVER_DIR/run" "$SOUND_SERVER_DIR/home"
  printf 'autospawn = no\n' >"$SOUND_SERVER_DIR/client.conf"
  case $SOUND_SERVER_KIND in
    pulseaudio) SOUND_SERVER_SOCKET=$SOUND_SERVER_DIR/run/native ;;
    pipewire) SOUND_SERVER_SOCKET=$SOUND_SERVER_DIR/run/pulse/native ;;
    *)
      echo "sound server: TONQUIL_SOUND_SERVER is pulseaudio or pipewire, not $SOUND_SERVER_KIND" >&2
      return 1
      ;;
  esac
  export XDG_RUNTIME_DIR=$SOUND_SERVER_DIR/run HOME=$SOUND_SERVER_DIR/home
  export PULSE_CLIENTCONFIG=$SOUND_SERVER_DIR/client.conf
  export PULSE_SERVER=unix:$SOUND_SERVER_SOCKET
  export TONQUIL_SINK_MONITOR=$SOUND_SERVER_SINK.monitor
}

# Debian's default.pa without what needs hardware or a login session (device detection,
# Bluetooth, GSettings, logind), the null sink in the place of a sound card.
sound_server_pulseaudio_config() {
  local module
  echo ".fail"
  for module in module-device-restore module-stream-restore module-card-restore \
    module-augment-properties module-switch-on-port-available; do
    echo "load-module $module"
  done
  echo "load-module module-null-sink sink_name=$SOUND_SERVER_SINK rate=44200 channels=1"
  echo "load-module module-native-protocol-unix socket=$SOUND_SERVER_SOCKET auth-anonymous=1"
  for module in module-default-device-restore module-always-sink module-intended-roles \
    module-suspend-on-idle module-position-event-sounds module-role-cork \
    module-filter-heuristics module-filter-apply; do
    echo "load-module $module"
  done
}

sound_server_start_pulseaudio() {
  sound_server_pulseaudio_config >"$SOUND_SERVER_DIR/default.pa"
  pulseaudio -n -F "$SOUND_SERVER_DIR/default.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --log-target=stderr >>"$SOUND_SERVER_DIR/pulseaudio.log" 2>&1 &
  SOUND_SERVER_PID=$!
  SOUND_SERVER_SESSION_PID=$SOUND_SERVER_PID
}

# The three programs as a desktop session starts them, in a D-Bus session of their own;
# the session's shell ends them when it is told to end.
sound_server_start_pipewire() {
  local session=$SOUND_SERVER_DIR/pipewire-session
  rm -f "$SOUND_SERVER_DIR/pulse.pid"
  cat >"$session" <<'EOF'
#!/usr/bin/env bash
pipewire & pw=$!
wireplumber & wp=$!
pipewire-pulse & pp=$!
echo "$pp" >"$1.tmp" && mv "$1.tmp" "$1"
trap 'kill -CONT $pw $wp $pp 2>/dev/null; kill $pw $wp $pp 2>/dev/null; wait; exit 0' TERM
wait
EOF
  chmod 700 "$session"
  (unset DBUS_SESSION_BUS_ADDRESS && exec dbus-run-session -- "$session" "$SOUND_SERVER_DIR/pulse.pid") \
    >>"$SOUND_SERVER_DIR/pipewire.log" 2>&1 &
  SOUND_SERVER_SESSION_PID=$!
  local _
  for _ in $(seq 200); do
    [[ -s $SOUND_SERVER_DIR/pulse.pid ]] && break
    sleep 0.02
  done
  SOUND_SERVER_PID=$(cat "$SOUND_SERVER_DIR/pulse.pid" 2>/dev/null) || SOUND_SERVER_PID=$SOUND_SERVER_SESSION_PID
}

sound_server_start() {
  "sound_server_start_$SOUND_SERVER_KIND"

  # Wait until the server answers (it starts in tens of milliseconds).
  local _
  for _ in $(seq 250); do
    pactl info >/dev/null 2>&1 && break
    if ! kill -0 "$SOUND_SERVER_PID" 2>/dev/null; then
      cat "$SOUND_SERVER_DIR/$SOUND_SERVER_KIND.log" >&2
      echo "sound server: it did not start" >&2
      return 1
    fi
    sleep 0.02
  done
  pactl info >/dev/null 2>&1 || { echo "sound server: it does not answer" >&2; return 1; }
  if [[ $SOUND_SERVER_KIND == pipewire ]]; then
    pactl load-module module-null-sink "sink_name=$SOUND_SERVER_SINK" rate=44200 channels=1 >/dev/null
  fi
  pactl set-default-sink "$SOUND_SERVER_SINK" >/dev/null
}

sound_server_stop() {
  local pid
  for pid in $SOUND_SERVER_PID $SOUND_SERVER_SESSION_PID; do
    kill -CONT "$pid" 2>/dev/null || true
  done
  if [[ $SOUND_SERVER_KIND == pipewire && -n $SOUND_SERVER_SESSION_PID ]]; then
    # The session's shell is dbus-run-session's child; it ends the programs.
    sound_server_end_children "$SOUND_SERVER_SESSION_PID"
  else
    [[ -z $SOUND_SERVER_PID ]] || kill "$SOUND_SERVER_PID" 2>/dev/null || true
  fi
  [[ -z $SOUND_SERVER_SESSION_PID ]] || wait "$SOUND_SERVER_SESSION_PID" 2>/dev/null || true
  SOUND_SERVER_PID= SOUND_SERVER_SESSION_PID=
}

# Sends SIGTERM to the direct children of a process we started, found by their parent.
sound_server_end_children() {
  local child
  for child in $(pgrep -P "$1"); do
    kill "$child" 2>/dev/null || true
  done
}

# A raw recording of the monitor (44200 Hz, signed 16-bit mono), decoded by multimon-ng.
sound_decode() {
  sox -t raw -r 44200 -e signed-integer -b 16 -c 1 "$1" -t raw -r 22050 -e signed-integer -b 16 -c 1 - |
    multimon-ng -q -t raw -a DTMF - 2>/dev/null | awk '/^DTMF:/ { printf "%s", $2 }'
}

# A server that serves a new stream late (an idle or suspended sink that played ahead)
# plays what it was given late, and whole: the recording is read again until it holds
# all of it, for at most $3 seconds. False when it never did.
sound_wait_decoded() {
  local tries
  tries=$(awk -v s="$3" 'BEGIN { print int(s * 5) }')
  until [[ $(sound_decode "$1") == "$2" ]]; do
    ((tries-- > 0)) || return 1
    sleep 0.2
  done
}
