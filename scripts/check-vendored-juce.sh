#!/usr/bin/env bash
# Proves that third_party/JUCE is the JUCE release named in third_party/JUCE-patches/README.md
# plus the numbered patches beside it, and nothing else:
#   - no file is added to or missing from the release's file list;
#   - every file that no patch names has the release's bytes;
#   - every patch applies in reverse to the tree, and undoing all of them gives the release's
#     bytes for the files they name.
# Needs no network and no archive: the release's hashes are kept in third_party/JUCE-upstream.sha256.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
tree="$root/third_party/JUCE"
list="$root/third_party/JUCE-upstream.sha256"
patches="$root/third_party/JUCE-patches"

fail() { echo "check-vendored-juce: $*" >&2; exit 1; }

[ -d "$tree" ] || fail "no tree at $tree"
[ -f "$list" ] || fail "no list of the release's files at $list"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The release's files against the tree's files.
sed -E 's/^[0-9a-f]{64}  //' "$list" | LC_ALL=C sort > "$work/listed"
(cd "$tree" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) > "$work/present"
if ! diff -u "$work/listed" "$work/present" > "$work/files.diff"; then
    grep -E '^[-+][^-+]' "$work/files.diff" | sed -e 's/^-/missing: /' -e 's/^+/added:   /' >&2
    fail "the tree's files are not the release's"
fi

# The files each patch names ("+++ b/<path>" lines).
shopt -s nullglob
patch_files=("$patches"/[0-9][0-9][0-9][0-9]-*.patch)
: > "$work/patched"
for p in "${patch_files[@]}"; do
    grep -E '^\+\+\+ ' "$p" | sed -E 's/^\+\+\+ b\///; s/\t.*$//; s/\r$//' >> "$work/patched"
done
LC_ALL=C sort -u -o "$work/patched" "$work/patched"

# Every file no patch names is byte for byte the release's.
awk 'NR==FNR { named[$0]; next } !(substr($0, 67) in named)' "$work/patched" "$list" > "$work/unpatched.sha256"
if ! (cd "$tree" && sha256sum --quiet --strict -c "$work/unpatched.sha256") > "$work/sums" 2>&1; then
    cat "$work/sums" >&2
    fail "files differ from the release without a patch"
fi

# Undo the patches, newest first, on a copy of the files they name; the result is the release.
if [ -s "$work/patched" ]; then
    mkdir -p "$work/undo"
    while IFS= read -r f; do
        mkdir -p "$work/undo/$(dirname "$f")"
        cp "$tree/$f" "$work/undo/$f"
    done < "$work/patched"
    for (( i=${#patch_files[@]}-1; i>=0; i-- )); do
        p="${patch_files[$i]}"
        if ! (cd "$work/undo" && patch -p1 -R -s --no-backup-if-mismatch -r - < "$p") > "$work/patch.log" 2>&1; then
            cat "$work/patch.log" >&2
            fail "$(basename "$p") does not apply in reverse to the tree"
        fi
    done
    awk 'NR==FNR { named[$0]; next } substr($0, 67) in named' "$work/patched" "$list" > "$work/patched.sha256"
    if ! (cd "$work/undo" && sha256sum --quiet --strict -c "$work/patched.sha256") > "$work/sums" 2>&1; then
        cat "$work/sums" >&2
        fail "undoing the patches does not give the release's files"
    fi
fi

echo "third_party/JUCE is the release plus ${#patch_files[@]} patch(es): $(wc -l < "$list") files checked"
