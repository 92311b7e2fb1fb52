# Shared by the scripts of this folder: moves to the project's root and defines their common steps.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# GORVIK_JOBS, else CMake's own CMAKE_BUILD_PARALLEL_LEVEL, else one job a core.
jobs=${GORVIK_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}

# What every build needs. A script names all that it needs in one call to need, so that a newcomer learns of every
# missing package at once.
build_tools=(g++ cmake ninja-build)

# need PACKAGE...: installs the Debian packages that are missing, or names them and stops.
need() {
    if ! command -v dpkg-query >/dev/null; then
        echo "Not a Debian system: assuming that the equivalents of these packages are installed: $*" >&2
        return 0
    fi
    local package missing=() as_root=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    # Only root installs: anyone else goes through sudo, where there is one.
    ((EUID == 0)) || as_root=(sudo)
    if command -v "${as_root[@]:-apt-get}" >/dev/null && echo "Installing ${missing[*]}" &&
        "${as_root[@]}" apt-get update -qq &&
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" >/dev/null; then
        return 0
    fi
    echo "Please install these packages and run again: ${missing[*]}" >&2
    exit 1
}

# build PRESET [TARGET...]: configures the preset when it is new, then builds it.
build() {
    local preset=$1
    shift
    need "${build_tools[@]}"
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING >/dev/null
    cmake --build --preset "$preset" --parallel "$jobs" ${1:+--target "$@"}
}

# Lists the project's C++ files.
cpp_files() {
    local folder
    for folder in src tests benchmarks examples fuzz; do
        [[ ! -d $folder ]] || find "$folder" -name '*.h' -o -name '*.cpp'
    done
}

# Prints the umbrella header: every header that is not in a folder named internal.
umbrella_header() {
    printf '#pragma once\n\n// The whole public interface. Written by scripts/format.\n\n'
    (cd src && find gorvik -mindepth 2 -name '*.h' -not -path '*/internal/*') | LC_ALL=C sort | sed 's/.*/#include "&"/'
}
