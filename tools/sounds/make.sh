#!/bin/sh
# Synthesizes the game's sound effects into resources/sounds.
# Needs: python3, sox, lame (Debian: sox libsox-fmt-all lame). Output is deterministic.
# The mp3 files are encoded by lame, not sox: lame's header carries the encoder delay, so
# a sound starts on time when the game plays it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../resources/sounds"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# name  sox effects (the level is the peak in dBFS)
make() {
    name=$1; shift
    python3 "$here/synth.py" "$name" "$tmp/$name.raw.wav"
    # Pad so that a room's tail can ring out, then cut the silence after it and fade the last 20 ms.
    sox -R "$tmp/$name.raw.wav" "$tmp/$name.cut.wav" gain -6 pad 0 0.4 "$@" reverse silence 1 0.005 -70d reverse
    sox -R "$tmp/$name.cut.wav" "$tmp/$name.wav" fade 0 -0 0.02
    case $name in
        _*) cp "$tmp/$name.wav" "$out/$name.wav" ;;
        *) lame --silent --noreplaygain -m m -V 5 "$tmp/$name.wav" "$out/$name.mp3" ;;
    esac
}

make click2              highpass 800 gain -n -8
make snd_button          gain -n -4
make snd_release         gain -n -5
make _button_click       highpass 300 gain -n -5
make dingding            reverb 25 50 60 gain -n -1.5
make cheers_shortened    highpass 150 lowpass 5000 reverb 35 50 70 gain -n -2
make InterfaceAlertSound reverb 20 50 50 gain -n -5
make MessagePromptDing   reverb 20 50 50 gain -n -5
make success_playful_23  reverb 25 50 60 gain -n -1.5
make Popup               gain -n -3
make LiftBell            reverb 30 50 70 gain -n -2
make scratch_short       highpass 1500 lowpass 7000 gain -n -6
make clang               reverb 30 50 60 gain -n -2
make wrong               reverb 20 50 50 gain -n -3
ls -l "$out"
