#!/usr/bin/env bash
# Set-up of the Talirex suite on Debian 12:
#   setup.sh demo   install what is missing, build, prepare the demo workplace
#                   (--reset starts it anew) and start the shell on it
#   setup.sh test   install what is missing, build everything, run every test
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${TALIREX_BUILD_DIR:-$top/build}"
packages=(cmake ninja-build g++ ccache pkg-config
          qt6-base-dev qt6-translations-l10n
          fonts-dejavu-core fonts-liberation
          cups printer-driver-cups-pdf poppler-utils
          xvfb xdotool x11-apps
          libbenchmark-dev libsqlite3-dev)

install_missing() {
    local missing=() p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_all() {
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build"
}

case "${1:-}" in
demo)
    install_missing
    build_all
    workplace="${TALIREX_DEMO_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/talirex/demo}"
    # The demo keeps its tables and takings between runs unless asked to reset.
    if [ "${2:-}" = "--reset" ]; then
        echo "Removing the demo workplace in $workplace"
        rm -rf -- "$workplace"
    fi
    "$build/bin/talirex-data" demo "$workplace"
    settings="$workplace/settings.ini"
    # The built-in user gets a fresh password at every demo start; the
    # settings keep only its salted digest.
    admin_code=SPRAVA
    admin_password=$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')
    printf '%s\n' "$admin_password" | "$build/bin/talirex-data" set-admin "$settings" "$admin_code"
    echo "The demo workplace is ready in $workplace."
    echo "Log in through \"Přihlášení uživatele\" as the built-in user:"
    echo "    code:     $admin_code"
    echo "    password: $admin_password"
    echo "\"Konec\" ends the shell."
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "No graphical display here; start the shell on one with:"
        echo "    TALIREX_SETTINGS=$settings $build/bin/talirex"
        exit 0
    fi
    TALIREX_SETTINGS="$settings" exec "$build/bin/talirex"
    ;;
test)
    install_missing
    build_all
    ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)"
    ;;
*)
    echo "usage: $0 demo|test" >&2
    exit 2
    ;;
esac
