# A private sound server for tests, to be sourced: a PulseAudio with one null sink at
# 44200 Hz mono (the keypad's own format, so nothing is resampled and the sink's
# monitor carries the played samples bit for bit), reached through a socket in a
# private folder. A test may start it late, stop it, or kill it and start it again.
#
#   source scripts/sound-server.bash
#   sound_server_setup DIR   # DIR: a private folder; exports the clients' environment
#   sound_server_start       # starts the server; SOUND_SERVER_PID names it
#   sound_server_stop        # stops it by its PID (continued first, if stopped)
#
# The clients' environment (PULSE_SERVER, PULSE_CLIENTCONFIG, XDG_RUNTIME_DIR, HOME,
# TONQUIL_SINK_MONITOR) is valid before the server runs, as on a desktop whose server
# comes up after the programs. Clients never start a server of their own.

SOUND_SERVER_SINK=tonquil
SOUND_SERVER_PID=
SOUND_SERVER_READER_PID=

sound_server_setup() {
  SOUND_SERVER_DIR=$1
  mkdir -p -m 700 "$SOUND_SERVER_DIR/run" "$SOUND_SERVER_DIR/home"
  printf 'autospawn = no\n' >"$SOUND_SERVER_DIR/client.conf"
  SOUND_SERVER_SOCKET=$SOUND_SERVER_DIR/run/native
  export XDG_RUNTIME_DIR=$SOUND_SERVER_DIR/run HOME=$SOUND_SERVER_DIR/home
  export PULSE_CLIENTCONFIG=$SOUND_SERVER_DIR/client.conf
  export PULSE_SERVER=unix:$SOUND_SERVER_SOCKET
  export TONQUIL_SINK_MONITOR=$SOUND_SERVER_SINK.monitor
}

sound_server_start() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
    --load="module-null-sink sink_name=$SOUND_SERVER_SINK rate=44200 channels=1" \
    --load="module-native-protocol-unix socket=$SOUND_SERVER_SOCKET auth-anonymous=1" \
    >>"$SOUND_SERVER_DIR/pulseaudio.log" 2>&1 &
  SOUND_SERVER_PID=$!

  # Wait until the server answers (it starts in tens of milliseconds).
  local _
  for _ in $(seq 200); do
    pactl info >/dev/null 2>&1 && break
    if ! kill -0 "$SOUND_SERVER_PID" 2>/dev/null; then
      cat "$SOUND_SERVER_DIR/pulseaudio.log" >&2
      echo "sound server: it did not start" >&2
      return 1
    fi
    sleep 0.02
  done
  pactl info >/dev/null 2>&1 || { echo "sound server: it does not answer" >&2; return 1; }
  pactl set-default-sink "$SOUND_SERVER_SINK" >/dev/null

  # An idle null sink runs ahead of real time, so a new stream waits for it to come back
  # (up to seconds). A low-latency reader keeps the sink's clock honest, and a first
  # short stream of silence takes the wait that the first real stream would otherwise
  # meet.
  parec --latency-msec=5 -d "$SOUND_SERVER_SINK.monitor" >/dev/null 2>&1 &
  SOUND_SERVER_READER_PID=$!
  head -c 4420 /dev/zero | pacat --raw --format=s16le --rate=44200 --channels=1 --latency-msec=5 \
    -d "$SOUND_SERVER_SINK"
}

sound_server_stop() {
  local pid
  for pid in $SOUND_SERVER_READER_PID $SOUND_SERVER_PID; do
    kill -CONT "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  SOUND_SERVER_PID= SOUND_SERVER_READER_PID=
}
