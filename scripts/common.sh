# Shared by scripts/run and scripts/test: configure and build one tree.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

configure_and_build() {
    local build_dir="$1"
    shift
    local launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@"
    cmake --build "$build_dir" --parallel "${BRIMTONE_JOBS:-$(nproc)}"
}
