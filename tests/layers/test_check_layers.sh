#!/usr/bin/env bash
# scripts/check_layers.sh against planted includes: each break of a layer's rule fails the check
# with its file, line and reason; includes the layers may use pass; and the checkout itself passes.
# Usage: test_check_layers.sh SOURCE_DIR
set -uo pipefail
src=${1:?usage: test_check_layers.sh SOURCE_DIR}
check="$src/scripts/check_layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run FILE INCLUDE: a tree whose program/ holds FILE alone, the include on its line 2.
run() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/$(dirname "$1")"
  printf '// planted\n%s\nint x;\n' "$2" >"$work/tree/$1"
  out=$(bash "$check" "$work/tree" 2>&1)
  status=$?
}

# FILE | INCLUDE | what the report must say
breaks=(
  'program/engine/Loader.cpp|#include "windows/Main.h"|the engine includes a window header'
  'program/engine/Loader.cpp|#  include  "windows/Main.h"|the engine includes a window header'
  'program/engine/admin/Stats.cpp|#include "windows/logic/Paging.h"|the engine includes a window header'
  'program/engine/Loader.h|#include "ui_Main.h"|the engine includes a window header'
  'program/engine/Loader.cpp|#include "find/FindIndex.h"|the engine includes a layer above it'
  'program/engine/Loader.cpp|#include "cli/CliCommands.h"|the engine includes a layer above it'
  'program/engine/Loader.cpp|#include <QWidget>|the engine includes a Qt Widgets header'
  'program/engine/Loader.cpp|#include <QtWidgets>|the engine includes a Qt Widgets header'
  'program/engine/admin/Stats.h|#include <QtGui/QColor>|the engine includes a Qt Gui header'
  'program/engine/Loader.cpp|#include <qpainter.h>|the engine includes a Qt Gui header'
  'program/engine/Loader.cpp|#include "engine/admin/OrderFile.h"|the engine includes an administrator operation'
  'program/platform/Folders.cpp|#include "engine/Settings.h"|platform includes a layer above it'
  'program/windows/logic/Paging.cpp|#include <QLabel>|window logic includes a widget header'
  'program/windows/logic/Paging.h|#include <QtWidgets/QTableWidget>|window logic includes a widget header'
  'program/windows/logic/Paging.cpp|#include "windows/Main.h"|window logic includes a widget header'
  'program/windows/logic/Paging.cpp|#include "ui_Main.h"|window logic includes a widget header'
  'program/find/FindText.cpp|#include <QApplication>|find includes a widget header'
  'program/cli/ShowCommand.cpp|#include "windows/KeywordSearch.h"|the command line includes a widget header'
  "program/engine/Loader.cpp|#include \"CodeQueries.h\"|include the program's headers by their folder"
  "program/windows/Main.cpp|#include \"MessageService.h\"|include the program's headers by their folder"
)
for row in "${breaks[@]}"; do
  IFS='|' read -r file include why <<<"$row"
  run "$file" "$include"
  if [ "$status" -ne 1 ]; then
    fail "$include in $file: exit $status, not 1"
  elif ! grep -qF "$file:2: $why" <<<"$out"; then
    fail "$include in $file: the report lacks '$file:2: $why':"$'\n'"$out"
  fi
done

# FILE | INCLUDE: what each layer may include.
allowed=(
  'program/engine/Loader.cpp|#include "engine/CodeQueries.h"'
  'program/engine/Loader.cpp|#include <QString>'
  'program/engine/Loader.cpp|#include <QtCore/QHash>'
  'program/engine/Loader.cpp|#include <pugixml.hpp>'
  'program/engine/admin/Stats.cpp|#include "engine/admin/OrderFile.h"'
  'program/platform/Folders.cpp|#include "platform/IniProfile.h"'
  'program/windows/logic/Paging.cpp|#include "engine/TabularModel.h"'
  'program/windows/logic/Paging.cpp|#include "windows/logic/WordTable.h"'
  'program/windows/logic/PageRenderer.h|#include <QColor>'
  'program/find/FindText.cpp|#include "engine/TextHelpers.h"'
  'program/cli/SearchCommand.cpp|#include "windows/logic/KeywordSearchEngine.h"'
  'program/cli/AdminCommands.cpp|#include "engine/admin/OrderFile.h"'
  'program/windows/Main.cpp|#include "ui_Main.h"'
  'program/windows/Main.cpp|#include <QWidget>'
  'program/windows/Main.cpp|#include "find/FindIndex.h"'
)
for row in "${allowed[@]}"; do
  IFS='|' read -r file include <<<"$row"
  run "$file" "$include"
  [ "$status" -eq 0 ] || fail "$include in $file refused (exit $status):"$'\n'"$out"
done

out=$(bash "$check" "$src" 2>&1) || fail "the checkout breaks a layer's rule:"$'\n'"$out"

total=$((${#breaks[@]} + ${#allowed[@]} + 1))
echo "check_layers: $((total - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
