#!/usr/bin/env bash
# Soak run, by hand: the real program plays a 200-slide show at a 1-second interval for
# 20 minutes or more on a virtual X server, and nobody answers its message boxes. Every
# slide has a picture-linked WAV, the show's sound list plays beside them, and each
# slide's macro plays an effect WAV and starts a movie that cannot be played ("MOVIE"
# modes 0, 1 and 2; a file that is no movie, one that is missing). The program's threads
# and resident memory are read from /proc every 10 seconds, and the "動画再生エラー"
# boxes on the screen are counted. A movie that waits (mode 1) holds the show while its
# window is up.
#
#   bash scripts/soak-show.sh [minutes] [build-dir]      (default 20 minutes, build)
#
# Start figures are taken once the show has run for a minute (the media back ends are
# loaded by then); end figures at the end. Fails (exit 1) when the program ends early,
# when more than one movie error box is up at a time, when the threads at the end exceed
# the start by more than MAX_THREAD_GROWTH (8) or the resident memory by more than
# MAX_RSS_GROWTH_MIB (64). Exit 2: a tool or the program is missing. SOAK_DIR keeps the
# show and the samples (samples.csv) for a look afterwards.
set -u
minutes=${1:-20}
build=${2:-build}
max_threads=${MAX_THREAD_GROWTH:-8}
max_rss_mib=${MAX_RSS_GROWTH_MIB:-64}
# "MOVIE" mode of every fourth slide: 1 waits for the movie window (SOAK_MODAL=0: mode 0).
modal=${SOAK_MODAL:-1}
sample_every=10
warmup=60

bin="$build/slideshow"
for tool in Xvfb xdotool convert python3 iconv; do
  command -v "$tool" >/dev/null || { echo "soak: $tool is not installed" >&2; exit 2; }
done
[ -x "$bin" ] || { echo "soak: $bin not built" >&2; exit 2; }
bin=$(realpath "$bin")

dir=${SOAK_DIR:-$(mktemp -d /tmp/soak-show.XXXXXX)}
mkdir -p "$dir/show" "$dir/data/slideshow"
show="$dir/show"
app="$dir/data/slideshow"

# ---- the show ------------------------------------------------------------------------
t() { printf '%s\r\n' "$1"; }
n() { case "$1" in -*) printf '%s \r\n' "$1" ;; *) printf ' %s \r\n' "$1" ;; esac; }

python3 - "$show" <<'EOF'
import math, struct, sys, wave
folder = sys.argv[1]
def tone(path, ms, hz):
    rate = 22050
    frames = b"".join(struct.pack("<h", int(5000 * math.sin(2 * math.pi * hz * i / rate)))
                      for i in range(rate * ms // 1000))
    with wave.open(path, "wb") as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate); w.writeframes(frames)
tone(f"{folder}/BEEP.WAV", 200, 880)
for k in range(3):
    tone(f"{folder}/list{k}.wav", 2500, 330 + 110 * k)
tone(f"{folder}/linked.wav", 400, 660)
EOF
# Not a movie at all, under a movie's name.
head -c 65536 /dev/urandom >"$show/BROKEN.MP4"
colours=(steelblue darkorange seagreen firebrick orchid goldenrod slategray teal)
for c in "${!colours[@]}"; do
  convert -size 800x600 "xc:${colours[$c]}" "$show/base$c.png" || exit 2
done
for i in $(seq -w 1 200); do
  cp "$show/base$((10#$i % 8)).png" "$show/s$i.png"
  ln -f "$show/linked.wav" "$show/s$i.wav"
  case $((10#$i % 4)) in
    0) movie='MOVIE("BROKEN.MP4",0)' ;;
    1) movie='MOVIE("MISSING.MP4",0)' ;;
    2) movie='MOVIE("BROKEN.MP4",2)' ;;
    3) movie="MOVIE(\"BROKEN.MP4\",$modal)" ;;
  esac
  { t 'PLAYWAV("BEEP.WAV",0)'; t "$movie"; } | iconv -f UTF-8 -t CP932 >"$show/s$i.txt"
done

# The settings of an earlier run: no notice before the full-screen start, no control box.
{
  t "V2.1a3567893sp6"
  n 1; n 0; n 0; t ""; n 0; n 0; n 0; n 0  # random off, CD order, linked folder, continue...
  n 1; n 1; n 0; n 1; n 0; n 0             # auto start off, control box off, sizes
  n 11; n -30; n 12; n -30; n 10; n 10; n 4 # effects: none
  t ""; n 1; t "1"; n 10; n 10; n 0; n 0; n 0; n 0; n 0
  n 0                                      # picture macros on
  t ""; t ""; n 1                          # WAV sync off
  t ""; n 1000; n 0; n 6; t "*.wav"; n 0   # no slides of its own
  n 0                                      # CD programme
  n 0; n 1; n 0; n 1; n 0; n 0; n 0; n 0   # ... no full-screen notice, no second-copy check
  n 0; t ""; n 0; n 0; n 0; n 0            # always full screen
  n 0; n 1; n 0; n 0                       # sound list with linked WAV
  n 0; n 0; n 0
} >"$app/autstart.dat"

# The slideshow file: 200 slides, 1 s, repeating, the sound list (mode 6) with the
# pictures' linked WAVs, macros on, no effects; the sound list travels in the file.
{
  t "21pic3167893"; t "soak.kvz"
  n 1000; n 0; n 6; t "*.wav"; t ""
  n 11; n -30; n 12; n -30; n 10; n 10; n 1; t "1"; n 10; n 10
  n 0; t ""; n 1; n 0; n 1; n 0; n 0; t ""
  n 200
  for i in $(seq -w 1 200); do t "s$i.png"; done
  t "480"; n 0; n 0; n 0; n 0; n 1; n 0; n 0; n 0
  n 1; n 3; t "list0.wav"; t "list1.wav"; t "list2.wav"
  n 0; t ""; n 0; n 0; n 0; n 0
  n 0; n 1
  for _ in $(seq 200); do t "-$(printf '%30s' '')"; done
} >"$show/soak.kvz"

# ---- the run -------------------------------------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
number=$(head -n1 "$dir/display")
[ -n "$number" ] || { echo "soak: Xvfb did not start" >&2; kill "$xvfb_pid"; exit 2; }
export DISPLAY=":$number"
cleanup() {
  [ -n "${prog:-}" ] && kill "$prog" 2>/dev/null && sleep 2 && kill -9 "$prog" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

XDG_DATA_HOME="$dir/data" QT_QPA_PLATFORM=xcb "$bin" "$show/soak.kvz" \
  >"$dir/program.log" 2>&1 &
prog=$!

status_of() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$prog/status" 2>/dev/null; }
boxes() {
  xdotool search --onlyvisible --name '動画再生エラー' 2>/dev/null | wc -l
}
load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "soak: $minutes min, show in $show, display $DISPLAY, load average $(load)"
echo "seconds,threads,rss_kib,error_boxes" >"$dir/samples.csv"
end=$((SECONDS + minutes * 60))
start_threads="" start_rss="" most_boxes=0 died=0
begin=$SECONDS
while [ $SECONDS -lt $end ]; do
  sleep $sample_every
  if ! kill -0 "$prog" 2>/dev/null; then died=1; break; fi
  threads=$(status_of Threads) rss=$(status_of VmRSS) b=$(boxes)
  [ -z "$threads" ] && { died=1; break; }
  elapsed=$((SECONDS - begin))
  echo "$elapsed,$threads,$rss,$b" >>"$dir/samples.csv"
  [ "$b" -gt "$most_boxes" ] && most_boxes=$b
  if [ -z "$start_threads" ] && [ $elapsed -ge $warmup ]; then
    start_threads=$threads start_rss=$rss
    echo "soak: start (${elapsed} s): threads $threads, RSS $((rss / 1024)) MiB"
  fi
  if [ $((elapsed % 300)) -lt $sample_every ]; then
    echo "soak: ${elapsed} s: threads $threads, RSS $((rss / 1024)) MiB, error boxes $b, load $(load)"
  fi
done

ok=1
if [ $died -eq 1 ]; then
  echo "soak: the program ended after $((SECONDS - begin)) s  FAILED (log: $dir/program.log)"
  exit 1
fi
if [ -z "$start_threads" ]; then
  echo "soak: too short for a start figure ($warmup s)"
  exit 2
fi
echo "soak: end ($((SECONDS - begin)) s): threads $threads, RSS $((rss / 1024)) MiB; most error boxes at once $most_boxes; load average $(load)"
grow_threads=$((threads - start_threads))
grow_rss=$(((rss - start_rss) / 1024))
echo "soak: growth: threads $grow_threads (bound $max_threads), RSS $grow_rss MiB (bound $max_rss_mib MiB)"
[ "$grow_threads" -le "$max_threads" ] || { echo "soak: threads grew  FAILED"; ok=0; }
[ "$grow_rss" -le "$max_rss_mib" ] || { echo "soak: memory grew  FAILED"; ok=0; }
[ "$most_boxes" -le 1 ] || { echo "soak: $most_boxes error boxes at once  FAILED"; ok=0; }
echo "soak: samples in $dir/samples.csv"
[ $ok -eq 1 ] && echo "soak: held" && exit 0
exit 1
