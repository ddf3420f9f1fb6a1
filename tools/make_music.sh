#!/usr/bin/env bash
# Builds assets/music/GameMusic.ogg, the game's looping night-at-sea theme, with SoX.
#
#   tools/make_music.sh            # writes assets/music/GameMusic.ogg
#   tools/make_music.sh OUT.ogg    # writes elsewhere
#
# 48 seconds in A minor, 8 chords of 6 s (Am Fmaj7 C G Am Dm Fmaj7 E):
#   - a slow pad of detuned saws through a low-pass, with reverb;
#   - a music-box melody on the A minor pentatonic;
#   - a soft bass on the chord roots;
#   - a low A drone whose every partial and tremolo fits a whole number of
#     cycles into 48 s, so it joins itself exactly;
#   - the sea: brown noise swelling slowly, left and right independent.
#
# The loop is seamless: the notes and their reverb are rendered 8 s past the
# end and that tail is added back onto the head; the sea is rendered with the
# same overlap and cross-faded (equal power) into its own head; the drone is
# periodic in 48 s and taken from its steady state.
#
# Deterministic: SoX runs with -R (repeatable noise and dither).
# Needs: sox with Vorbis support (Debian: sox libsox-fmt-all).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-"$ROOT/assets/music/GameMusic.ogg"}
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT

SR=44100
L=48          # loop length, seconds
T=8           # tail rendered past the loop end and folded into the head
LS=$((L * SR))
TS=$((T * SR))
FMT=(-r "$SR" -b 32 -e floating-point)
SOX=(sox -R -q)

# ------------------------------------------------------------------ notes

n=0
# The note functions add their file to the array g; mix_group mixes g into
# one group file, adds it to the array groups and empties g.
g=()
groups=()

# pad_note START DUR FREQ GAIN_DB  (relative to the group start)
pad_note() {
    local s=$1 d=$2 f=$3 gn=$4
    local f1 f2
    f1=$(awk -v f="$f" 'BEGIN{printf "%.4f", f*0.9975}')
    f2=$(awk -v f="$f" 'BEGIN{printf "%.4f", f*1.0025}')
    n=$((n + 1))
    g+=("$W/n$n.wav")
    "${SOX[@]}" -n "${FMT[@]}" "$W/n$n.wav" synth "$d" sawtooth "$f1" sawtooth "$f2" sine "$f" \
        remix - lowpass 1100 lowpass 800 fade q 2.4 "$d" 3.6 gain "$gn" pad "$s"
}

# bell START FREQ GAIN_DB: a music-box tine, quick strike and long decay
bell() {
    local s=$1 f=$2 gn=$3
    local f2 f3
    f2=$(awk -v f="$f" 'BEGIN{printf "%.4f", f*3.0}')
    f3=$(awk -v f="$f" 'BEGIN{printf "%.4f", f*4.2}')
    n=$((n + 1))
    g+=("$W/n$n.wav")
    "${SOX[@]}" -n "${FMT[@]}" "$W/n$n.wav" synth 3.5 sine "$f" sine "$f2" sine "$f3" \
        remix 1v0.8,2v0.12,3v0.06 fade l 0.004 3.5 3.45 lowpass 6000 gain "$gn" pad "$s"
}

# bass START DUR FREQ GAIN_DB: a round sine with a little second harmonic
bass() {
    local s=$1 d=$2 f=$3 gn=$4
    local f2
    f2=$(awk -v f="$f" 'BEGIN{printf "%.4f", f*2}')
    n=$((n + 1))
    g+=("$W/n$n.wav")
    "${SOX[@]}" -n "${FMT[@]}" "$W/n$n.wav" synth "$d" sine "$f" sine "$f2" \
        remix 1v0.8,2v0.25 fade q 1.5 "$d" 3 gain "$gn" pad "$s"
}

# mix_group NAME START FILE...: mixes notes into one group placed at START
mix_group() {
    local name=$1 start=$2
    shift 2
    local args=()
    for f in "$@"; do args+=(-v 1 "$f"); done
    "${SOX[@]}" -m "${args[@]}" "${FMT[@]}" "$W/$name.wav" pad "$start"
    rm -f "$@"
    groups+=("$W/$name.wav")
    g=()
}

# note frequencies (equal temperament, A4 = 440)
E1=41.2034; F1=43.6535; G1=48.9994; A1=55.0000; C2=65.4064; D2=73.4162
A2=110.000; E3=164.814; F3=174.614; G3=195.998; A3=220.000; B3=246.942
C3=130.813; D3=146.832; G2=97.9989; F2=87.3071; E2=82.4069
C4=261.626; D4=293.665; E4=329.628; F4=349.228; G4=391.995; Gs4=415.305; A4=440.000; B4=493.883
C5=523.251; D5=587.330; E5=659.255; F5=698.456; G5=783.991; A5=880.000; C6=1046.50

PAD=-33
BELL=-27

# chord 1: A minor
pad_note 0 9 $A2 $PAD
pad_note 0 9 $E3 $PAD
pad_note 0 9 $A3 $PAD
pad_note 0 9 $C4 $PAD
pad_note 0 9 $E4 $((PAD-2))
bass 0 8 $A1 -22
bell 1.0 $E5 $BELL
bell 2.0 $A5 $BELL
bell 3.0 $G5 $((BELL-2))
bell 4.5 $E5 $((BELL-1))
mix_group c1 0 "${g[@]}"

# chord 2: F major seventh
pad_note 0 9 $F2 $PAD
pad_note 0 9 $F3 $PAD
pad_note 0 9 $A3 $PAD
pad_note 0 9 $C4 $PAD
pad_note 0 9 $E4 $((PAD-2))
bass 0 8 $F1 -22
bell 1.0 $A4 $BELL
bell 2.0 $C5 $BELL
bell 3.0 $E5 $BELL
bell 4.5 $D5 $((BELL-2))
mix_group c2 6 "${g[@]}"

# chord 3: C major
pad_note 0 9 $C3 $PAD
pad_note 0 9 $G3 $PAD
pad_note 0 9 $C4 $PAD
pad_note 0 9 $E4 $((PAD-1))
pad_note 0 9 $G4 $((PAD-3))
bass 0 8 $C2 -23
bell 1.0 $E5 $BELL
bell 2.0 $G5 $BELL
bell 3.0 $C6 $((BELL-3))
bell 4.5 $G5 $((BELL-2))
bell 5.25 $E5 $((BELL-5))
mix_group c3 12 "${g[@]}"

# chord 4: G major
pad_note 0 9 $G2 $PAD
pad_note 0 9 $D3 $PAD
pad_note 0 9 $G3 $PAD
pad_note 0 9 $B3 $PAD
pad_note 0 9 $D4 $((PAD-2))
bass 0 8 $G1 -22
bell 1.0 $D5 $BELL
bell 2.0 $G5 $BELL
bell 3.5 $D5 $((BELL-2))
mix_group c4 18 "${g[@]}"

# chord 5: A minor, the melody climbs
pad_note 0 9 $A2 $PAD
pad_note 0 9 $E3 $PAD
pad_note 0 9 $C4 $PAD
pad_note 0 9 $E4 $PAD
pad_note 0 9 $A4 $((PAD-4))
bass 0 8 $A1 -22
bell 1.0 $A5 $BELL
bell 1.75 $C6 $((BELL-3))
bell 2.5 $A5 $((BELL-1))
bell 4.0 $E5 $BELL
bell 5.0 $G5 $((BELL-4))
mix_group c5 24 "${g[@]}"

# chord 6: D minor
pad_note 0 9 $D3 $PAD
pad_note 0 9 $A3 $PAD
pad_note 0 9 $D4 $PAD
pad_note 0 9 $F4 $((PAD-2))
bass 0 8 $D2 -23
bell 1.0 $D5 $BELL
bell 2.0 $F5 $((BELL-1))
bell 3.0 $A5 $BELL
bell 4.5 $G5 $((BELL-2))
mix_group c6 30 "${g[@]}"

# chord 7: F major seventh
pad_note 0 9 $F2 $PAD
pad_note 0 9 $F3 $PAD
pad_note 0 9 $C4 $PAD
pad_note 0 9 $E4 $PAD
pad_note 0 9 $A4 $((PAD-4))
bass 0 8 $F1 -22
bell 1.0 $E5 $BELL
bell 2.0 $C5 $BELL
bell 3.0 $A4 $BELL
bell 4.5 $C5 $((BELL-2))
mix_group c7 36 "${g[@]}"

# chord 8: E major, leading back to A minor at the loop
pad_note 0 9 $E2 $PAD
pad_note 0 9 $B3 $PAD
pad_note 0 9 $E4 $PAD
pad_note 0 9 $Gs4 $((PAD-2))
bass 0 8 $E1 -22
bell 1.0 $B4 $BELL
bell 2.5 $E5 $BELL
bell 3.5 $Gs4 $((BELL-2))
bell 4.5 $B4 $((BELL-4))
mix_group c8 42 "${g[@]}"

# all notes, in stereo with reverb, exactly L+T long
"${SOX[@]}" -n "${FMT[@]}" -c 1 "$W/silence.wav" synth "$((L + T))" sine 0 vol 0
args=(-v 1 "$W/silence.wav")
for f in "${groups[@]}"; do args+=(-v 1 "$f"); done
"${SOX[@]}" -m "${args[@]}" "${FMT[@]}" "$W/notes.wav" \
    channels 2 reverb 70 40 90 80 25 0 trim 0s "$(( (L + T) * SR ))s"
rm -f "${groups[@]}"

# fold: the tail past L is added onto the head
fold_add() {   # IN OUT
    "${SOX[@]}" "$1" "$W/head.wav" trim 0s "${TS}s"
    "${SOX[@]}" "$1" "$W/tail.wav" trim "${LS}s" "${TS}s"
    "${SOX[@]}" "$1" "$W/body.wav" trim "${TS}s" "$((LS - TS))s"
    "${SOX[@]}" -m -v 1 "$W/head.wav" -v 1 "$W/tail.wav" "${FMT[@]}" "$W/head2.wav"
    "${SOX[@]}" "$W/head2.wav" "$W/body.wav" "${FMT[@]}" "$2"
    rm -f "$W/head.wav" "$W/tail.wav" "$W/body.wav" "$W/head2.wav"
}
fold_add "$W/notes.wav" "$W/notes_loop.wav"

# ------------------------------------------------------------------ drone
# every frequency is a multiple of 1/48 Hz; rendered twice as long and the
# second half kept, so the filters are in their steady state
"${SOX[@]}" -n "${FMT[@]}" "$W/drone2.wav" synth "$((2 * L))" \
    sine 55 sine 55.0625 sine 82.5 sine 110.0208333 sine 164.9791667 \
    remix 1v0.5,2v0.5,3v0.28,4v0.18,5v0.08 lowpass 400 tremolo 0.0625 35 gain -29
"${SOX[@]}" "$W/drone2.wav" "${FMT[@]}" "$W/drone.wav" trim "${LS}s" "${LS}s" channels 2

# ------------------------------------------------------------------ sea
# brown noise swelling every 8 s and a hiss of surf every 16 s; rendered T
# longer and cross-faded into its own head (quarter-sine, equal power)
"${SOX[@]}" -n "${FMT[@]}" "$W/sea_a.wav" synth "$((L + T))" brownnoise brownnoise \
    gain -24 highpass 70 lowpass 600 tremolo 0.125 70
"${SOX[@]}" -n "${FMT[@]}" "$W/sea_b.wav" synth "$((L + T))" pinknoise pinknoise \
    gain -40 highpass 900 lowpass 3500 tremolo 0.0625 85
"${SOX[@]}" -m -v 1 "$W/sea_a.wav" -v 1 "$W/sea_b.wav" "${FMT[@]}" "$W/sea.wav" \
    fade q "${TS}s" "$(( (L + T) * SR ))s" "${TS}s"
fold_add "$W/sea.wav" "$W/sea_loop.wav"

# ------------------------------------------------------------------ mix
"${SOX[@]}" -m -v 1 "$W/notes_loop.wav" -v 0.9 "$W/drone.wav" -v 0.55 "$W/sea_loop.wav" \
    "${FMT[@]}" "$W/mix.wav" gain -n -3
mkdir -p "$(dirname "$OUT")"
"${SOX[@]}" "$W/mix.wav" -r "$SR" -C 4 "$OUT"
echo "wrote $OUT ($(stat -c %s "$OUT") bytes)"
