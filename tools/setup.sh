#!/usr/bin/env bash
# Installs and builds everything the project needs, skipping what is already
# there: Debian packages, Boost / Crypto++ / GoogleTest cross-built for both
# mingw targets into a cache outside the checkout, and a Wine prefix for the
# tests.  Safe to run again; each step checks a stamp and returns at once.
#
# Every step runs outside any `if` condition on purpose: bash ignores `set -e`
# inside conditions, so a failing build would otherwise look finished.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=tools/env.sh
source "$ROOT/tools/env.sh"

JOBS="${JOBS:-$(nproc)}"
BOOST_VERSION=1.81.0
CRYPTOPP_VERSION=8.7.0
GTEST_VERSION=1.12.1
BOOST_LIBS=(thread filesystem serialization locale chrono timer system atomic container date_time)
TARGETS=(x86_64 i686)

step() { printf '[setup] %s\n' "$*"; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# ---------------------------------------------------------------- packages --
PACKAGES=(
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64
    wine wine64 wine32 xvfb xauth cmake ninja-build googletest libgtest-dev
    libgmock-dev libbenchmark-dev dpkg-dev bison
    libboost1.81-all-dev libcrypto++-dev
    python3-ezdxf python3-shapely libgeos-dev
    clang-14 libclang-rt-14-dev
)

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    step "installing Debian packages: ${missing[*]}"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        as_root dpkg --add-architecture i386
    fi
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# ------------------------------------------------------------ source packages --
# A private apt configuration with deb-src lines derived from the machine's own
# Debian sources, so the system configuration stays untouched and no mirror
# host is written down here.
APT_PRIVATE="$ZONIMAX_CACHE/apt"

write_private_sources() {
    mkdir -p "$APT_PRIVATE/lists/partial" "$APT_PRIVATE/archives/partial"
    python3 - "$APT_PRIVATE/sources.list" <<'EOF'
import glob, re, sys
out = []
def debian(uri):
    return re.search(r'/debian(-security)?/?$', uri) is not None
# One-line format.
for path in ['/etc/apt/sources.list'] + sorted(glob.glob('/etc/apt/sources.list.d/*.list')):
    try:
        lines = open(path).read().splitlines()
    except OSError:
        continue
    for line in lines:
        line = line.split('#', 1)[0].strip()
        m = re.match(r'^deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)$', line)
        if m and debian(m.group(2)):
            out.append('deb-src %s%s %s %s' % (m.group(1) or '', m.group(2), m.group(3), m.group(4)))
# deb822 format.
for path in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
    for block in open(path).read().split('\n\n'):
        fields = {}
        for line in block.splitlines():
            if line.startswith('#') or ':' not in line:
                continue
            k, v = line.split(':', 1)
            fields[k.strip().lower()] = v.strip()
        if 'deb' not in fields.get('types', '').split():
            continue
        opts = ' [signed-by=%s]' % fields['signed-by'] if 'signed-by' in fields else ''
        for uri in fields.get('uris', '').split():
            if not debian(uri):
                continue
            for suite in fields.get('suites', '').split():
                out.append('deb-src%s %s %s %s' % (opts, uri, suite, fields.get('components', 'main')))
if not out:
    sys.exit('no Debian package source is configured on this machine')
open(sys.argv[1], 'w').write('\n'.join(out) + '\n')
EOF
}

private_apt() {
    "$@" -o Dir::Etc::SourceList="$APT_PRIVATE/sources.list" \
         -o Dir::Etc::SourceParts=/dev/null \
         -o Dir::State::Lists="$APT_PRIVATE/lists" \
         -o Dir::Cache::Archives="$APT_PRIVATE/archives" \
         -o Debug::NoLocking=1
}

fetch_sources() {
    local stamp="$ZONIMAX_CACHE/src/.fetched-boost$BOOST_VERSION-cryptopp$CRYPTOPP_VERSION"
    [ -f "$stamp" ] && return 0
    step "fetching the Debian source packages of Boost $BOOST_VERSION and Crypto++ $CRYPTOPP_VERSION"
    write_private_sources
    private_apt apt-get update -qq 2>&1 | grep -v 'unsandboxed as root' || true
    rm -rf "$ZONIMAX_CACHE/src" && mkdir -p "$ZONIMAX_CACHE/src"
    # apt and dpkg-source talk a lot here (unsandboxed download as root, the
    # unverifiable inline signature that apt has already checked): keep a log.
    (cd "$ZONIMAX_CACHE/src" && private_apt apt-get source -qq boost1.81 libcrypto++) \
        >"$ZONIMAX_CACHE/src.log" 2>&1 || { tail -20 "$ZONIMAX_CACHE/src.log"; exit 1; }
    [ -d "$(boost_src)" ] && [ -d "$(cryptopp_src)" ]
    touch "$stamp"
}

boost_src() { ls -d "$ZONIMAX_CACHE"/src/boost1.81-*/ 2>/dev/null | head -1; }
cryptopp_src() { ls -d "$ZONIMAX_CACHE"/src/libcrypto++-*/ 2>/dev/null | head -1; }

# -------------------------------------------------------------------- Boost --
build_boost() {
    local target=$1 model bits
    case $target in x86_64) model=64 ;; i686) model=32 ;; esac
    local prefix="$ZONIMAX_DEPS/$target/boost"
    local stamp="$prefix/.built-$BOOST_VERSION-$(echo "${BOOST_LIBS[*]}" | md5sum | cut -c1-8)"
    [ -f "$stamp" ] && return 0
    step "building Boost $BOOST_VERSION for $target (about two minutes)"
    local src; src="$(boost_src)"
    if [ ! -x "$src/b2" ]; then
        # Debian's +ds repack deletes the generated parser of the build engine.
        (cd "$src/tools/build/src/engine" && [ -f jamgram.cpp ] || bison -y -d -o jamgram.cpp jamgram.y)
        (cd "$src" && ./bootstrap.sh --without-icu >/dev/null)
    fi
    # Toolsets live only in our user-config; the bootstrap's project-config
    # would drag the host compiler and python into every build.
    echo "# toolsets are defined in the user config" > "$src/project-config.jam"
    mkdir -p "$ZONIMAX_DEPS" "$ZONIMAX_CACHE/build"
    cat > "$ZONIMAX_DEPS/user-config.jam" <<EOF
using gcc : mingw64 : x86_64-w64-mingw32-g++-posix ;
using gcc : mingw32 : i686-w64-mingw32-g++-posix ;
EOF
    local toolset=gcc-mingw64; [ "$target" = i686 ] && toolset=gcc-mingw32
    local withs=(); for l in "${BOOST_LIBS[@]}"; do withs+=("--with-$l"); done
    rm -rf "$prefix"
    (cd "$src" && ./b2 -q -j"$JOBS" --user-config="$ZONIMAX_DEPS/user-config.jam" --ignore-site-config \
        --build-dir="$ZONIMAX_CACHE/build/boost-$target" --stagedir="$prefix" --layout=system \
        toolset=$toolset target-os=windows address-model=$model binary-format=pe abi=ms \
        threadapi=win32 variant=release link=static runtime-link=static threading=multi \
        cxxstd=17 cxxflags="-O2 -g0" \
        boost.locale.icu=off boost.locale.iconv=off boost.locale.winapi=on boost.locale.std=on \
        "${withs[@]}" stage >"$ZONIMAX_CACHE/build/boost-$target.log" 2>&1) \
        || { tail -30 "$ZONIMAX_CACHE/build/boost-$target.log"; exit 1; }
    ln -sfn "$src" "$prefix/include"
    touch "$stamp"
}

# ---------------------------------------------------------------- Crypto++ --
build_cryptopp() {
    local target=$1
    local prefix="$ZONIMAX_DEPS/$target/cryptopp"
    local stamp="$prefix/.built-$CRYPTOPP_VERSION"
    [ -f "$stamp" ] && return 0
    step "building Crypto++ $CRYPTOPP_VERSION for $target"
    local work="$ZONIMAX_CACHE/build/cryptopp-$target"
    rm -rf "$work" "$prefix" && mkdir -p "$work" "$prefix/include/crypto++" "$prefix/lib"
    cp -a "$(cryptopp_src)/." "$work/"
    # The makefile forces an XP target for MinGW unless one is given, which
    # would pick a different OS random source than our own code sees.
    (cd "$work" && make -f GNUmakefile -j"$JOBS" static \
        CXX="$target-w64-mingw32-g++-posix" AR="$target-w64-mingw32-ar" RANLIB="$target-w64-mingw32-ranlib" \
        CPPFLAGS="-DNDEBUG -D_WIN32_WINNT=0x0A00" CXXFLAGS="-O3 -g0 -pipe" >"$work.log" 2>&1) \
        || { tail -30 "$work.log"; exit 1; }
    local lib; lib="$(ls "$work"/libcrypto*.a | head -1)"
    cp "$lib" "$prefix/lib/libcrypto++.a"
    ln -sfn libcrypto++.a "$prefix/lib/libcryptopp.a"
    cp "$work"/*.h "$prefix/include/crypto++/"
    ln -sfn crypto++ "$prefix/include/cryptopp"
    rm -rf "$work"
    touch "$stamp"
}

# -------------------------------------------------------------- GoogleTest --
build_gtest() {
    local target=$1
    local prefix="$ZONIMAX_DEPS/$target/gtest"
    local stamp="$prefix/.built-$GTEST_VERSION"
    [ -f "$stamp" ] && return 0
    step "building GoogleTest $GTEST_VERSION for $target"
    local work="$ZONIMAX_CACHE/build/gtest-$target"
    rm -rf "$work" "$prefix"
    cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw-$target.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF >"$work.log" 2>&1 \
        || { tail -30 "$work.log"; exit 1; }
    cmake --build "$work" -j"$JOBS" >>"$work.log" 2>&1 || { tail -30 "$work.log"; exit 1; }
    cmake --install "$work" >>"$work.log" 2>&1
    rm -rf "$work"
    touch "$stamp"
}

# -------------------------------------------------------------------- CGAL --
# The benchmark's exact peer.  Debian's CGAL package pulls Boost 1.74's
# development packages, which conflict with the Boost 1.81 ones the project
# builds with; CGAL is header-only, so its package (and MPFR's headers when
# they are not installed) is only downloaded and unpacked into the cache.
# The unpacked libmpfr.so link dangles: the benchmark links the system's
# libmpfr.so.6.
fetch_cgal() {
    local packages=(libcgal-dev)
    dpkg-query -W -f='${Status}' libmpfr-dev 2>/dev/null | grep -q 'install ok installed' || packages+=(libmpfr-dev)
    local prefix="$ZONIMAX_DEPS/native/cgal"
    local stamp="$prefix/.unpacked-$(echo "${packages[*]}" | md5sum | cut -c1-8)"
    [ -f "$stamp" ] && return 0
    step "downloading and unpacking ${packages[*]} for the benchmark (not installed)"
    local work="$ZONIMAX_CACHE/build/cgal-debs"
    rm -rf "$work" "$prefix" && mkdir -p "$work" "$prefix"
    # apt retries the download while another apt holds the lists.
    local attempt
    for attempt in 1 2 3 4 5 6; do
        (cd "$work" && apt-get download -qq "${packages[@]}" >"$work.log" 2>&1) && break
        [ "$attempt" -eq 6 ] && { tail -20 "$work.log"; exit 1; }
        sleep 20
    done
    local deb
    for deb in "$work"/*.deb; do dpkg -x "$deb" "$prefix"; done
    [ -f "$prefix/usr/lib/x86_64-linux-gnu/cmake/CGAL/CGALConfig.cmake" ]
    rm -rf "$work"
    touch "$stamp"
}

# -------------------------------------------------------------- Wine prefix --
make_wine_prefix() {
    local stamp="$WINEPREFIX/.zonimax-ready"
    [ -f "$stamp" ] && return 0
    step "creating the Wine prefix for the tests (about 30 seconds)"
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    wine64 wineboot -i >/dev/null 2>&1
    # Without a window manager (Xvfb) every DestroyWindow of a managed window
    # waits about two seconds; unmanaged windows close at once.
    wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$stamp"
}

install_packages
fetch_sources
for t in "${TARGETS[@]}"; do build_boost "$t"; done
for t in "${TARGETS[@]}"; do build_cryptopp "$t"; done
for t in "${TARGETS[@]}"; do build_gtest "$t"; done
fetch_cgal
make_wine_prefix
step "ready"
