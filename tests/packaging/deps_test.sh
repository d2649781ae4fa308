#!/usr/bin/env bash
# Runs scripts/deps.sh as on a machine that lacks packages, with stand-ins for the package tools
# early in PATH: dpkg-query knows the packages a case says are installed and fails, as the real
# one does, when it has never heard of one; apt-get and locale-gen record how they were called.
# Checks that every missing package, and only those, is asked of apt-get, and that the script
# ends well.
#   deps_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
here=$(dirname "$0")
source "$here/layout.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

cat >"$work/bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
# -W -f=FORMAT PACKAGE...: the installed ones listed, the unknown ones named on stderr, exit 1.
shift 2
status=0
for p in "$@"; do
    if grep -qx "$p" "$STANDIN_INSTALLED" 2>/dev/null; then
        echo "$p install ok installed"
    else
        echo "dpkg-query: no packages found matching $p" >&2
        status=1
    fi
done
exit $status
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$STANDIN_LOG"
EOF
cat >"$work/bin/locale-gen" <<'EOF'
#!/usr/bin/env bash
echo "locale-gen" >>"$STANDIN_LOG"
EOF
cat >"$work/bin/locale" <<'EOF'
#!/usr/bin/env bash
printf 'C\nC.utf8\nPOSIX\n'
EOF
chmod +x "$work/bin"/*

# Runs the script with the packages of $1 (a file, one name a line) installed and the
# arguments after it; leaves its output in $work/out and what apt-get was asked in $work/log.
run_deps() {
    local installed=$1
    shift
    : >"$work/log"
    printf '# ja_JP.UTF-8 UTF-8\n' >"$work/locale.gen"
    STANDIN_INSTALLED=$installed STANDIN_LOG="$work/log" INKAN_LOCALE_GEN="$work/locale.gen" \
        PATH="$work/bin:$PATH" "$source_dir/scripts/deps.sh" "$@" >"$work/out" 2>&1 ||
        fail "deps.sh $* exited $? with: $(cat "$work/out")"
}

# The packages that `apt-get install` was asked for, one a line, sorted.
asked_to_install() {
    awk '$1 == "install" { for (i = 2; i <= NF; ++i) if ($i !~ /^-/) print $i }' "$work/log" |
        sort
}

# A fresh machine: nothing installed, every package of each list asked for.
: >"$work/none"
run_deps "$work/none"
asked_to_install >"$work/full"
grep -qx 'update -qq' "$work/log" || fail "apt-get update was not run: $(cat "$work/log")"
grep -q '^Installing' "$work/out" || fail "the script did not say what it installs"
grep -qx 'locale-gen' "$work/log" || fail "the Japanese locale was not generated"
grep -qx 'ja_JP.UTF-8 UTF-8' "$work/locale.gen" || fail "ja_JP.UTF-8 was not enabled"
for p in cmake qt6-base-dev libqpdf-dev libpoppler-qt6-dev fonts-kouzan-mouhitsu libgtest-dev \
    xvfb poppler-utils qpdf locales; do
    grep -qx "$p" "$work/full" || fail "the full list did not install $p"
done

run_deps "$work/none" --runtime
asked_to_install >"$work/runtime"
grep -qx 'locale-gen' "$work/log" && fail "--runtime generated a locale"
for p in cmake qt6-base-dev libqpdf-dev libpoppler-qt6-dev fonts-kouzan-mouhitsu x11-utils; do
    grep -qx "$p" "$work/runtime" || fail "the runtime list did not install $p"
done
for p in libgtest-dev xvfb lintian; do
    grep -qx "$p" "$work/runtime" && fail "the runtime list installed $p, which only tests need"
done
extra=$(comm -23 "$work/runtime" "$work/full")
[[ -z "$extra" ]] || fail "the runtime list holds packages the full list lacks: $extra"

# Half of the packages installed: only the other half asked for.
awk 'NR % 2' "$work/full" >"$work/half"
run_deps "$work/half"
asked_to_install >"$work/asked"
expected=$(comm -23 "$work/full" "$work/half")
[[ "$(cat "$work/asked")" == "$expected" ]] ||
    fail "with half installed, apt-get was asked for: $(tr '\n' ' ' <"$work/asked")"

# Everything installed: apt-get is not called at all.
run_deps "$work/full"
! grep -v '^locale-gen$' "$work/log" || fail "an up-to-date machine called apt-get"

echo "deps.sh asks apt-get for every missing package: $(wc -l <"$work/full") in all," \
    "$(wc -l <"$work/runtime") to run"
