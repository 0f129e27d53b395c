#!/usr/bin/env bash
# Makes the icon of one program from the one drawing windows/icons/tool.svg:
# the tool's colour and sign put in, drawn at 16, 32, 48 and 256 pixels with
# rsvg-convert (librsvg2-bin) and packed into one .ico with icotool
# (icoutils), the 256-pixel image kept as PNG as Windows Vista and later
# read it. Neither tool writes a date or a name into its output, so the same
# drawing gives the same bytes.
#
#   make_icons.sh TOOL OUTPUT.ico
set -euo pipefail
tool=$1
output=$2
here=$(cd "$(dirname "$0")" && pwd)

case $tool in
  nuvprep) colour='#1f6feb' ;;
  nuvmarks) colour='#d4551a' ;;
  nuvlink) colour='#2da44e' ;;
  nuvcheck) colour='#8250df' ;;
  *)
    echo "make_icons.sh: no icon for $tool" >&2
    exit 2
    ;;
esac

work=$output.parts
rm -rf "$work"
mkdir -p "$work"
script="s/@COLOUR@/$colour/g"
for sign in nuvprep nuvmarks nuvlink nuvcheck; do
  if [ "$sign" = "$tool" ]; then shown=inline; else shown=none; fi
  script="$script;s/@SIGN_$sign@/$shown/g"
done
sed "$script" "$here/icons/tool.svg" >"$work/$tool.svg"
for size in 16 32 48 256; do
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "$work/$size.png" "$work/$tool.svg"
done
icotool --create --output "$output.tmp" "$work/16.png" "$work/32.png" "$work/48.png" \
  --raw="$work/256.png"
mv "$output.tmp" "$output"
rm -rf "$work"
