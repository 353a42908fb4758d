#!/bin/sh
# Levels and lengths of the generated sounds, measured with sox: no file may
# peak above -1 dBFS, every effect must sit about 6 dB (RMS, 5 to 7 dB) above
# the music, and each file must be as long as the game needs it: the music long
# enough not to repeat too soon, the death sound over before the time-up's text.
set -eu
dir=$1
failures=0

# file, kind, shortest and longest length in seconds
cases="
muusika/esialgne.mp3 music 90 600
muusika/mangu.mp3 music 90 600
sfx/ding.mp3 effect 0.05 0.3
sfx/362328__kelmo__platform-jump.mp3 effect 0.05 0.4
sfx/495541__pundar__retro-death.wav effect 1 2
"

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# True when the awk expression over a and b holds.
holds() {
    awk -v a="$1" -v b="$3" "BEGIN { exit !(a $2 b) }"
}

loudestMusic=-200
quietestEffect=0
loudestEffect=-200
echo "$cases" | {
    while read -r file kind shortest longest; do
        [ -n "$file" ] || continue
        stats=$(sox "$dir/$file" -n stats 2>&1) || { fail "$file: sox cannot read it"; continue; }
        peak=$(echo "$stats" | awk '/^Pk lev dB/ { print $NF }')
        rms=$(echo "$stats" | awk '/^RMS lev dB/ { print $NF }')
        length=$(echo "$stats" | awk '/^Length s/ { print $NF }')
        echo "$file: peak $peak dBFS, RMS $rms dBFS, $length s"
        holds "$peak" "<=" -1 || fail "$file peaks at $peak dBFS, above -1 dBFS"
        holds "$length" ">=" "$shortest" || fail "$file lasts $length s, under $shortest s"
        holds "$length" "<" "$longest" || fail "$file lasts $length s, not under $longest s"
        if [ "$kind" = music ]; then
            holds "$rms" ">" "$loudestMusic" && loudestMusic=$rms
        else
            holds "$rms" "<" "$quietestEffect" && quietestEffect=$rms
            holds "$rms" ">" "$loudestEffect" && loudestEffect=$rms
        fi
    done
    holds "$(awk -v e="$quietestEffect" -v m="$loudestMusic" 'BEGIN { print e - m }')" ">=" 5 ||
        fail "the quietest effect at $quietestEffect dB RMS is not 5 dB over the music at $loudestMusic dB RMS"
    holds "$(awk -v e="$loudestEffect" -v m="$loudestMusic" 'BEGIN { print e - m }')" "<=" 7 ||
        fail "the loudest effect at $loudestEffect dB RMS is more than 7 dB over the music at $loudestMusic dB RMS"
    if [ "$failures" -gt 0 ]; then
        echo "$failures level checks failed"
        exit 1
    fi
    echo "all level checks passed"
}
