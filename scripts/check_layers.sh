#!/usr/bin/env bash
# Checks the layers of the program by their #include lines (CONTRIBUTING.md, "Where things are"):
# the engine (administrator operations included) includes no window, no layer above it and no
# Qt Gui or Widgets header, and only the administrator operations include each other; window
# logic, find and the command line include no widget header; platform includes only Qt Core; and
# every header of the program is included by its folder below program/. Needs no build and takes
# well under a second; prints each offending line as FILE:LINE and exits 1 when there is one.
# Usage: scripts/check_layers.sh [ROOT]   (ROOT: a tree with program/ in it; the checkout by default)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# The header names of Qt Gui and Qt Widgets, as installed, so that every spelling is caught:
# <QPainter>, <QtGui/QPainter>, <qpainter.h>, <QtWidgets>.
qt_dir=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || true)
[ -d "$qt_dir/QtWidgets" ] || qt_dir=$(find /usr/include -maxdepth 3 -type d -name QtWidgets -printf '%h\n' -quit)
if [ -z "$qt_dir" ] || [ ! -d "$qt_dir/QtGui" ] || [ ! -d "$qt_dir/QtWidgets" ]; then
  echo "layering: no Qt 6 headers found (qt6-base-dev; scripts/setup.sh installs it)" >&2
  exit 2
fi
gui=$(mktemp)
widgets=$(mktemp)
trap 'rm -f "$gui" "$widgets"' EXIT
ls "$qt_dir/QtGui" >"$gui"
ls "$qt_dir/QtWidgets" >"$widgets"

grep -rnE --include='*.h' --include='*.cpp' --include='*.in' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' program |
awk -v gui="$gui" -v widgets="$widgets" '
BEGIN {
  while ((getline name < gui) > 0) isgui[name] = 1
  while ((getline name < widgets) > 0) iswidgets[name] = 1
  bad = 0
}
function report(why) {
  printf "layering: %s:%s: %s: %s\n", file, line, why, text
  bad = 1
}
{
  # FILE:LINE:TEXT (no colon in our paths)
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2)
  line = rest; sub(/:.*/, "", line)
  text = substr(rest, length(line) + 2)
  sub(/^[[:space:]]+/, "", text); sub(/[[:space:]]+$/, "", text)

  quoted = ""; qt = ""
  if (match(text, /"[^"]*"/)) quoted = substr(text, RSTART + 1, RLENGTH - 2)
  else if (match(text, /<[^>]*>/)) {
    angle = substr(text, RSTART + 1, RLENGTH - 2)
    module = ""
    if (angle ~ /^Qt[A-Za-z]+\//) { module = angle; sub(/\/.*/, "", module); sub(/^[^\/]*\//, "", angle) }
    if (module == "QtWidgets" || (module == "" && angle in iswidgets)) qt = "Widgets"
    else if (module == "QtGui" || (module == "" && angle in isgui)) qt = "Gui"
  }
  generated_ui = (quoted ~ /^ui_[^\/]*\.h$/)
  widget_header = (qt == "Widgets" || generated_ui || (quoted ~ /^windows\// && quoted !~ /^windows\/logic\//))

  if (quoted != "" && quoted !~ /\// && !generated_ui && quoted !~ /\.moc$/)
    report("include the program'"'"'s headers by their folder below program/ (\"engine/CodeQueries.h\")")

  if (file ~ /^program\/engine\//) {
    if (quoted ~ /^windows\// || generated_ui) report("the engine includes a window header")
    else if (quoted ~ /^(find|cli)\//) report("the engine includes a layer above it")
    if (qt != "") report("the engine includes a Qt " qt " header")
    if (file !~ /^program\/engine\/admin\// && quoted ~ /^engine\/admin\//)
      report("the engine includes an administrator operation (only engine/admin/ and the layers above may)")
  } else if (file ~ /^program\/platform\//) {
    if (quoted ~ /^(engine|find|cli|windows)\//) report("platform includes a layer above it")
    if (qt != "") report("platform includes a Qt " qt " header")
  } else if (file ~ /^program\/windows\/logic\//) {
    if (widget_header) report("window logic includes a widget header")
    if (quoted ~ /^(find|cli)\//) report("window logic includes a layer above it")
  } else if (file ~ /^program\/find\//) {
    if (widget_header) report("find includes a widget header")
    if (quoted ~ /^cli\//) report("find includes the command line")
  } else if (file ~ /^program\/cli\//) {
    if (widget_header) report("the command line includes a widget header")
  }
}
END { exit bad }
' || { echo "layering: the rule of each layer is in CONTRIBUTING.md, \"Where things are\"" >&2; exit 1; }
echo "layering: program/ keeps its layers"
