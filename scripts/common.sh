# Shared by scripts/run and scripts/test: configure and build one tree.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

configure_tree() {
    local build_dir="$1"
    shift
    local launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@"
}

# Builds the given targets, or everything when none are given. BRIMTONE_JOBS limits the jobs
# on a shared machine.
build_tree() {
    local build_dir="$1"
    shift
    local targets=()
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build "$build_dir" --parallel "${BRIMTONE_JOBS:-$(nproc)}" "${targets[@]}"
}

configure_and_build() {
    configure_tree "$@"
    build_tree "$1"
}
