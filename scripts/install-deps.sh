#!/usr/bin/env bash
# Installs the Debian packages that building, testing and checking zudori
# need, when any is missing. Idempotent; silent when everything is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config binutils
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libfreetype-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core locales
  libxml2-utils librsvg2-bin gzip qpdf poppler-utils ghostscript
  fonts-freefont-otf fonttools python3-fonttools nodejs
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=sudo; else
    echo "zudori: missing packages (${missing[*]}); run this script as root" >&2; exit 1
  fi
else
  SUDO=
fi
echo "zudori: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
