#!/bin/sh
# Copies the game's typefaces and their licences into resources/fonts.
# Needs: Debian fonts-roboto-unhinted, npm (reaches the npm registry). Run from anywhere.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../resources/fonts"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# Font 0: the default sans.
roboto=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf
[ -f "$roboto" ] || { echo "install fonts-roboto-unhinted first" >&2; exit 1; }
cp "$roboto" "$out/Roboto-Regular.ttf"
{ printf 'Roboto Regular, Copyright 2015 Google Inc.\nLicensed under the Apache License, Version 2.0, whose text follows.\n\n'
  cat /usr/share/common-licenses/Apache-2.0; } >"$out/LICENSE-Roboto.txt"

# Fonts 1, 5 and 9 come as packaged Google Fonts releases on npm.
fetch() { # package version file-inside-package target-name licence-name
    (cd "$tmp" && npm pack --silent "$1@$2" >/dev/null)
    tgz=$(ls "$tmp"/*.tgz)
    mkdir "$tmp/x" && tar xzf "$tgz" -C "$tmp/x"
    cp "$tmp/x/package/$3" "$out/$4"
    cp "$tmp/x/package/LICENSE_FONT" "$out/$5"
    rm -rf "$tmp/x" "$tgz"
}
fetch @expo-google-fonts/nunito 0.4.2 700Bold/Nunito_700Bold.ttf Nunito-Bold.ttf OFL-Nunito.txt
fetch @expo-google-fonts/titan-one 0.4.1 400Regular/TitanOne_400Regular.ttf TitanOne-Regular.ttf OFL-TitanOne.txt
fetch @expo-google-fonts/hammersmith-one 0.4.1 400Regular/HammersmithOne_400Regular.ttf HammersmithOne-Regular.ttf OFL-HammersmithOne.txt
ls -l "$out"
