#!/usr/bin/env bash
# fetch-cross-sources takes its source list from the apt sources the machine has: the deb
# entries of this release, in either of apt's formats, turned into deb-src of the same
# archive with their keys; other suites, other archives and disabled entries are left out,
# and a machine with none gets an error rather than a guessed archive.
#
#   cross_sources_test.sh FETCH_CROSS_SOURCES
set -euo pipefail
fetch=$1
# shellcheck source=/dev/null
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME EXPECTED_STATUS EXPECTED_OUTPUT: runs the script on the fixture in $work/case.
check() {
  local name=$1 want_status=$2 want=$3 got status=0
  printf 'Dir::Etc::sourcelist "%s/case/list";\nDir::Etc::sourceparts "%s/case/parts/";\n' \
    "$work" "$work" > "$work/apt.conf"
  got=$(APT_CONFIG=$work/apt.conf "$fetch" --print-sources 2>"$work/stderr") || status=$?
  if [ "$status" != "$want_status" ] || [ "$got" != "$want" ]; then
    echo "FAIL $name: status $status (want $want_status)"
    diff <(echo "$want") <(echo "$got") || true
    cat "$work/stderr"
    failures=$((failures + 1))
  fi
}
fresh_case() { rm -rf "$work/case"; mkdir -p "$work/case/parts"; }

fresh_case
cat > "$work/case/list" <<LIST
# a comment
deb [arch=amd64 signed-by=/keys/archive.gpg] http://mirror.test/debian $release main contrib
deb http://mirror.test/debian $release-updates main
deb-src http://mirror.test/debian $release main
deb http://other.test/apt nodistro main
LIST
cat > "$work/case/parts/machine.sources" <<SOURCES
Types: deb
URIs: http://off.test/debian
Suites: $release
Components: main
Enabled: no

# the archive, with its key written in
Types: deb
URIs: http://inline.test/debian
Suites: $release $release-updates
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 a2V5
SOURCES
check "both formats" 0 "Types: deb-src
URIs: http://mirror.test/debian
Suites: $release
Components: main contrib
Signed-By: /keys/archive.gpg

Types: deb-src
URIs: http://inline.test/debian
Suites: $release
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 a2V5"

fresh_case
echo "deb http://other.test/apt nodistro main" > "$work/case/list"
check "no source of this release" 1 ""
grep -q "no apt source of the $release release" "$work/stderr" || { echo "FAIL: no error line"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ]
