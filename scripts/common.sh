# Shared by scripts/run and scripts/test: install what is missing, then build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${QH_BUILD_DIR:-$ROOT/build}"

# fonts-liberation2 are LibreOffice's Latin fonts, which many desktops have: the layout tests run
# with them and again with every face of Arial's widths hidden (tests/CMakeLists.txt), so that
# they hold either way.
PACKAGES=(build-essential cmake ninja-build g++ ccache pkg-config bzip2
  qt6-base-dev libsqlite3-dev libxlsxwriter-dev libzip-dev libexpat1-dev libsodium-dev nettle-dev
  libgtest-dev libgmock-dev libbenchmark-dev unicode-data fonts-noto-cjk
  fonts-arphic-uming fonts-wqy-microhei fonts-liberation2 python3-openpyxl qt6-translations-l10n lld
  python3-xlwt)

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

# A locale with a decimal comma, so the tests can prove that numbers never follow the locale.
ensure_comma_locale() {
    locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || echo "note: could not generate de_DE.UTF-8; the comma-locale tests will be skipped"
}

build() {
    export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/qh-ccache}"
    export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
    # Share cache entries between checkouts in different folders.
    export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true
    # Sources are compiled in batches (QH_UNITY_BUILD=OFF in the environment: file by file).
    local unity="${QH_UNITY_BUILD:-ON}"
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQH_UNITY_BUILD="$unity" >/dev/null
    cmake --build "$BUILD_DIR" "$@" && return 0
    [ "$unity" = ON ] || return 1
    # Two sources of one batch may declare the same file-local name; compile file by file
    # so the build still stands, and say how to mend it.
    echo "note: the batched build failed; building again file by file. If the errors above" \
         "name a file-local helper declared twice, rename it or list the file in QH_UNITY_SKIP" \
         "(cmake/QhBuildSpeed.cmake)." >&2
    cmake -S "$ROOT" -B "$BUILD_DIR" -DQH_UNITY_BUILD=OFF >/dev/null
    cmake --build "$BUILD_DIR" "$@"
}
