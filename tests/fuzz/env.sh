# Shared by replay.sh and run.sh: the targets, their seeds, limits and sanitizer options.

FUZZ_KINDS="font picture wav mp3_sound music"
# A hang, a runaway allocation and a sanitizer report each count as a crash
FUZZ_LIMITS="-timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=2048"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$here/ubsan.supp"

# Configures and builds the targets into $1 with clang 14.
fuzz_build()
{
    CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$1" -DCMAKE_BUILD_TYPE=None >"$1.configure.log" 2>&1 ||
        { cat "$1.configure.log" >&2; exit 1; }
    cmake --build "$1" -j "$(nproc)" >"$1/build.log" 2>&1 || { tail -n 40 "$1/build.log" >&2; exit 1; }
}

# The game's own files of a kind, from the run-time tree $1: the seeds.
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
