# Shared by replay.sh and run.sh: the targets, their seeds, limits and sanitizer options.

FUZZ_KINDS="font picture wav mp3_sound music"
# A hang, a runaway allocation and a sanitizer report each count as a crash
FUZZ_LIMITS="-timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=2048"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$here/ubsan.supp"

# The targets are built with the game's tests (cmake --build build, into build/fuzz)
fuzz_built()
{
    for kind in $FUZZ_KINDS; do
        [ -x "$1/fuzz_$kind" ] || {
            echo "no $1/fuzz_$kind: build the tests first (scripts/build.sh --tests)" >&2
            exit 1
        }
    done
}

# The game's own files of a kind, from the run-time tree $1
fuzz_seeds()
{
    case $2 in
    font) ls "$1"/fondid/*.TTF ;;
    picture) ls "$1"/pilt/*.png ;;
    wav) ls "$1"/sfx/*.wav ;;
    mp3_sound) ls "$1"/sfx/*.mp3 ;;
    music) ls "$1"/muusika/*.mp3 ;;
    esac
}

# The longest input the fuzzer makes of a kind: the corpus's small files of that
# format with room to grow, so mutations land in headers and tables, not in bulk
fuzz_max_len()
{
    case $1 in
    font) echo 16384 ;;
    *) echo 4096 ;;
    esac
}
