#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config ninja-build clang-format
  libsdl2-dev libepoxy-dev
  libbullet-dev librecast-dev
  libopenal-dev libsqlite3-dev
  nlohmann-json3-dev libstb-dev libtinygltf-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  openjdk-17-jdk-headless
  fonts-dejavu-core
  python3
)

# `tools/bootstrap.sh fuzz` also installs clang and its libFuzzer runtime for `make fuzz`.
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "bootstrap: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo)
else
  echo "bootstrap: cannot install packages (not root, no sudo); ask an administrator to run: apt-get install ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq || true
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
