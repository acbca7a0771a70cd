#!/usr/bin/env bash
# Installs the Debian packages of one set of scripts/packages.txt that are
# not installed yet:
#
#   scripts/install-deps.sh run        what building and running the game needs
#   scripts/install-deps.sh develop    that, and what the tests, benchmarks,
#                                      browser build and package add; then the
#                                      npm packages the browser tests and
#                                      benchmarks drive Chromium with (harness/,
#                                      exactly as its lock file pins them)
#   scripts/install-deps.sh --list SET the set's package names, one a line,
#                                      installed or not
#
# Without a set it installs develop. Does nothing when everything is there
# already.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
list="$here/packages.txt"

usage() {
    echo "usage: scripts/install-deps.sh [run|develop]" >&2
    echo "       scripts/install-deps.sh --list run|develop" >&2
    exit 2
}

listing=no
if [ "${1:-}" = --list ]; then
    listing=yes
    shift
    [ $# -eq 1 ] || usage
fi
set_name=${1:-develop}
case "$set_name" in
    run) sets=" run " ;;
    develop) sets=" run develop " ;;
    *) usage ;;
esac
[ $# -le 1 ] || usage

# The entries of the chosen sets: "NAME" or "NAME unless COMMAND".
entries() {
    local current="" line
    while read -r line; do
        case "$line" in
            "["*"]") current=${line#[}; current=${current%]} ;;
            *)
                if [ -z "$current" ]; then
                    echo "scripts/packages.txt: \"$line\" stands before any [set] header" >&2
                    exit 1
                fi
                case "$sets" in *" $current "*) echo "$line" ;; esac
                ;;
        esac
    done < <(sed -e 's/#.*//' -e 's/[[:space:]]*$//' "$list" | grep -v '^[[:space:]]*$')
}

if [ "$listing" = yes ]; then
    entries | while read -r pkg _; do echo "$pkg"; done
    exit 0
fi

missing=()
while read -r pkg unless command; do
    if [ "$unless" = unless ] && command -v "$command" >/dev/null 2>&1; then
        continue
    fi
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing+=("$pkg") ;;
    esac
done < <(entries)

install_packages() {
    case "$set_name" in
        run) echo "Installing what building and running the game needs: ${missing[*]}" ;;
        *) echo "Installing what building, running and testing the game need: ${missing[*]}" ;;
    esac

    if ! command -v apt-get >/dev/null 2>&1; then
        echo "This system has no apt-get. Install these packages (Debian 12 names) by hand:" >&2
        echo "  ${missing[*]}" >&2
        exit 1
    fi

    if [ "$(id -u)" -eq 0 ]; then
        sudo=()
    elif command -v sudo >/dev/null 2>&1; then
        sudo=(sudo)
    else
        echo "Installing needs root, and sudo is not available. As root, run:" >&2
        echo "  apt-get install ${missing[*]}" >&2
        exit 1
    fi

    # apt's whole output goes to a log; how many packages it installs, what
    # it fetches and what they take up on disk are shown as soon as apt
    # knows them, the rest only on failure.
    local log
    log=$(mktemp "${TMPDIR:-/tmp}/glidonaut-apt.XXXXXX")
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
    if ! "${apt[@]}" update -qq >"$log" 2>&1; then
        cat "$log" >&2
        echo "apt-get update failed (the whole output is in $log)." >&2
        exit 1
    fi
    if ! "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}" 2>&1 |
            tee -a "$log" |
            { grep --line-buffered -E '^([0-9]+ upgraded|Need to get|After this operation)' || true; } |
            sed -u 's/^/  /'; then
        tail -n 30 "$log" >&2
        echo "apt-get could not install: ${missing[*]} (the whole output is in $log)" >&2
        echo "This project needs Debian 12 (bookworm) or a system with the same package names." >&2
        exit 1
    fi
    rm -f "$log"
}

[ ${#missing[@]} -eq 0 ] || install_packages

[ "$set_name" = develop ] || exit 0

# The browser driver's npm packages, installed into harness/node_modules
# from the npm registry when they are missing or older than the lock file.
web="$here/../harness"
installed="$web/node_modules/.package-lock.json"
if [ ! -f "$installed" ] || [ "$web/package-lock.json" -nt "$installed" ]; then
    if ! command -v npm >/dev/null 2>&1; then
        echo "The browser tests need npm (Debian's npm package, or the one that comes with Node.js)." >&2
        exit 1
    fi
    echo "Installing the browser driver's npm packages (harness/package-lock.json)"
    if ! (cd "$web" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error); then
        echo "npm could not install harness/'s packages: the browser tests need the npm" >&2
        echo "registry, or a copy of puppeteer-core $(sed -n 's/.*"puppeteer-core": "\(.*\)".*/\1/p' "$web/package.json" | head -1) and its dependencies in harness/node_modules." >&2
        exit 1
    fi
fi
