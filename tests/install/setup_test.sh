#!/usr/bin/env bash
# scripts/setup against stand-ins for dpkg-query, apt-get and sudo (nothing is installed): packages that
# wait on triggers count as installed, a held package lock is waited for, and without root or sudo it
# prints the line to run and fails.
#   tests/install/setup_test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source_dir="$1"
scratch="$2"
rm -rf "$scratch"
mkdir -p "$scratch/bin"
chmod 0755 "$scratch" "$scratch/bin"
failures=0

# Only these tools are on the PATH, so a sudo elsewhere on this machine cannot leak in.
for tool in bash env id grep cat rm mktemp sed; do
  ln -s "$(command -v "$tool")" "$scratch/bin/$tool"
done
# Waiting is instant here; the calls are what counts.
printf '#!/bin/sh\necho "sleep $*" >>"$STUB_LOG"\n' >"$scratch/bin/sleep"
# Status per package from $STUB_MISSING (not installed) and $STUB_TRIGGERS (awaiting triggers).
cat >"$scratch/bin/dpkg-query" <<'EOF'
#!/bin/sh
for pkg; do :; done
for p in $STUB_MISSING; do [ "$p" = "$pkg" ] && exit 1; done
for p in $STUB_TRIGGERS; do [ "$p" = "$pkg" ] && { printf 'install ok triggers-awaited'; exit 0; }; done
printf 'install ok installed'
EOF
# Fails on the lock the first $STUB_LOCKED calls, then succeeds.
cat >"$scratch/bin/apt-get" <<'EOF'
#!/bin/sh
n=$(cat "$STUB_COUNT" 2>/dev/null || echo 0)
echo $((n + 1)) >"$STUB_COUNT"
echo "apt-get $*" >>"$STUB_LOG"
if [ "$n" -lt "${STUB_LOCKED:-0}" ]; then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
exit 0
EOF
printf '#!/bin/sh\necho "sudo $*" >>"$STUB_LOG"\nexec "$@"\n' >"$scratch/sudo"
chmod 0755 "$scratch"/bin/* "$scratch/sudo"

# run NAME WANT_EXIT AS(root|user|sudo-user) MISSING TRIGGERS LOCKED WAIT
run() {
  local name="$1" want="$2" as="$3"
  local log="$scratch/$name.log" count="$scratch/$name.count" out="$scratch/$name.out"
  local path="$scratch/bin"
  : >"$log"
  chmod 0666 "$log"
  echo 0 >"$count"
  chmod 0666 "$count"
  if [ "$as" = sudo-user ]; then
    mkdir -p "$scratch/with-sudo"
    ln -sf "$scratch/sudo" "$scratch/with-sudo/sudo"
    path="$scratch/with-sudo:$path"
  fi
  local prefix=()
  if [ "$as" != root ]; then
    prefix=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  local code=0
  "${prefix[@]}" env -i PATH="$path" STUB_LOG="$log" STUB_COUNT="$count" STUB_MISSING="$4" \
    STUB_TRIGGERS="$5" STUB_LOCKED="$6" LUMORIA_APT_WAIT="$7" \
    bash "$source_dir/scripts/setup" >"$out" 2>&1 || code=$?
  if [ "$code" != "$want" ]; then
    echo "FAIL $name: exit $code, want $want"
    cat "$out" "$log"
    failures=$((failures + 1))
    return 1
  fi
}
expect_log() {  # NAME PATTERN: the stand-ins' log of NAME has a line matching PATTERN
  if ! grep -q -- "$2" "$scratch/$1.log"; then
    echo "FAIL $1: no \"$2\" in the calls:"
    cat "$scratch/$1.log"
    failures=$((failures + 1))
  fi
}
expect_out() {  # NAME TEXT: the output of NAME holds TEXT
  if ! grep -qF -- "$2" "$scratch/$1.out"; then
    echo "FAIL $1: no \"$2\" in the output:"
    cat "$scratch/$1.out"
    failures=$((failures + 1))
  fi
}
calls() { wc -l <"$scratch/$1.log" | tr -d ' '; }

# Everything there, some of it still waiting on triggers: nothing to do, not even as a user.
if run all-there 0 user "" "fonts-dejavu-extra lintian" 0 180; then
  [ "$(calls all-there)" = 0 ] || { echo "FAIL all-there: apt-get ran"; failures=$((failures + 1)); }
fi
# Missing packages, root: update, then the install of exactly those.
if run root-installs 0 root "fonts-dejavu-extra lintian" "" 0 180; then
  expect_log root-installs "^apt-get -o DPkg::Lock::Timeout=180 update"
  expect_log root-installs "^apt-get -o DPkg::Lock::Timeout=180 install -y -qq --no-install-recommends fonts-dejavu-extra lintian$"
fi
# Another apt run holds the lock twice: waited for, then installed.
if run lock-waited 0 root "lintian" "" 2 180; then
  expect_log lock-waited "^sleep "
  [ "$(grep -c '^apt-get' "$scratch/lock-waited.log")" = 4 ] ||
    { echo "FAIL lock-waited: not 2 refusals, an update and an install"; cat "$scratch/lock-waited.log"; failures=$((failures + 1)); }
  expect_out lock-waited "waiting"
fi
# The lock is never let go: after the wait, setup fails with apt's message.
if run lock-held 100 root "lintian" "" 99 0; then
  expect_out lock-held "Could not get lock"
fi
# A user with sudo: through sudo.
if run with-sudo 0 sudo-user "lintian" "" 0 180; then
  expect_log with-sudo "^sudo apt-get -o DPkg::Lock::Timeout=180 install -y -qq --no-install-recommends lintian$"
fi
# Neither root nor sudo: the exact line to run, and a failure; apt-get never runs.
if run no-root 1 user "fonts-dejavu-extra libsdl2-dev" "" 0 180; then
  expect_out no-root "apt-get install -y --no-install-recommends libsdl2-dev fonts-dejavu-extra"
  [ "$(calls no-root)" = 0 ] || { echo "FAIL no-root: apt-get ran"; failures=$((failures + 1)); }
fi

rm -rf "$scratch"
if [ "$failures" -ne 0 ]; then
  echo "$failures setup checks failed"
  exit 1
fi
echo "setup: every case holds"
