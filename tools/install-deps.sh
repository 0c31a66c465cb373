#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; installs nothing that is already there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config python3
  libbox2d-dev zlib1g-dev libcjson-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev
  libpng-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  default-jdk-headless
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
