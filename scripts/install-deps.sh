#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are not
# installed yet, then the npm packages the browser tests drive Chromium
# with (tests/web, exactly as its lock file pins them). Does nothing when
# everything is there already.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
list="$here/packages.txt"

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
done < <(sed -e 's/#.*//' "$list" | grep -v '^[[:space:]]*$')

install_packages() {
    echo "Installing missing packages: ${missing[*]}"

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

    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    if ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
        echo "apt-get could not install: ${missing[*]}" >&2
        echo "This project needs Debian 12 (bookworm) or a system with the same package names." >&2
        exit 1
    fi
}

[ ${#missing[@]} -eq 0 ] || install_packages

# The browser tests' npm packages, installed into tests/web/node_modules
# from the npm registry when they are missing or older than the lock file.
web="$here/../tests/web"
installed="$web/node_modules/.package-lock.json"
if [ ! -f "$installed" ] || [ "$web/package-lock.json" -nt "$installed" ]; then
    if ! command -v npm >/dev/null 2>&1; then
        echo "The browser tests need npm (Debian's npm package, or the one that comes with Node.js)." >&2
        exit 1
    fi
    echo "Installing the browser tests' npm packages (tests/web/package-lock.json)"
    if ! (cd "$web" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error); then
        echo "npm could not install tests/web's packages: the browser tests need the npm" >&2
        echo "registry, or a copy of puppeteer-core $(sed -n 's/.*"puppeteer-core": "\(.*\)".*/\1/p' "$web/package.json" | head -1) and its dependencies in tests/web/node_modules." >&2
        exit 1
    fi
fi
