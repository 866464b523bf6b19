#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that exactly the
# expected files arrive, where the program and the desktop look for them.
#   check_install_layout.sh CMAKE BUILD_DIR APP_ID [PYTHON_PACKAGE_SOURCE]
# With the Python package's source folder, its files and its compiled part
# are expected under lib/python3/dist-packages/orbilume too.
set -euo pipefail

cmake=$1
build=$2
id=$3
python_source=${4:-}
source=$(cd "$(dirname "$0")/../.." && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

expected="bin/orbilume
bin/tgrv
share/applications/$id.desktop
share/doc/orbilume/changelog.gz
share/doc/orbilume/copyright
share/icons/hicolor/64x64/apps/$id.png
share/icons/hicolor/64x64/mimetypes/application-x-orbilume-scene.png
share/icons/hicolor/scalable/apps/$id.svg
share/icons/hicolor/scalable/mimetypes/application-x-orbilume-scene.svg
share/man/man1/orbilume.1.gz
share/man/man1/tgrv.1.gz
share/metainfo/$id.metainfo.xml
share/mime/packages/$id.xml
share/orbilume/help/HelpUK.html
share/orbilume/help/HlpTgvPl.html
share/orbilume/help/HlpTgvRu.html"
for file in "$source"/samples/*.tgrv "$source"/samples/samples.txt; do
  expected+=$'\n'"share/orbilume/samples/$(basename "$file")"
done
expected=$(LC_ALL=C sort <<<"$expected")
if [ -n "$python_source" ]; then
  module=lib/python3/dist-packages/orbilume
  compiled=$(cd "$build/python/orbilume" && ls _orbilume*.so)
  expected+=$'\n'"$module/$compiled"
  for file in "$python_source"/*.py; do expected+=$'\n'"$module/$(basename "$file")"; done
  expected=$(LC_ALL=C sort <<<"$expected")
fi
installed=$(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "installed files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$installed") || true)"

for program in orbilume tgrv; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done
# The desktop entry must start the installed program and name the installed icon.
desktop=$prefix/share/applications/$id.desktop
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$prefix/bin/$exec_program" ] || fail "Exec names $exec_program, which is not installed"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "Icon is not $id"
# The installed programs read the installed samples, not the source tree's:
# a sample added under the prefix alone is found.
samples=$prefix/share/orbilume/samples
cp "$samples/bound-pair.tgrv" "$samples/only-installed.tgrv"
echo "only-installed E Gravoscope - Only under the prefix" >>"$samples/samples.txt"
"$prefix/bin/tgrv" new "$prefix/copy.tgrv" --sample only-installed || fail "the installed tgrv does not find the installed samples"
cmp -s "$prefix/copy.tgrv" "$samples/bound-pair.tgrv" || fail "tgrv new --sample did not copy the sample"
if [ -n "$python_source" ]; then
  # A module built with the sanitizers needs their runtimes loaded before the interpreter.
  preload=$(ldd "$prefix/$module/$compiled" | awk '/libasan|libubsan/ {print $3}' | paste -sd: -)
  LD_PRELOAD=$preload ASAN_OPTIONS=detect_leaks=0 PYTHONPATH=$prefix/lib/python3/dist-packages /usr/bin/python3 -c "
import sys, orbilume
scene = orbilume.Scene.sample('only-installed')
sys.exit(scene.to_bytes() != open('$samples/bound-pair.tgrv', 'rb').read())" ||
    fail "the installed Python module does not find the installed samples"
fi
echo "OK: $(wc -l <<<"$installed") files installed as expected"
