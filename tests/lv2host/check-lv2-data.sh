#!/usr/bin/env bash
# Checks the LV2 bundle's Turtle data as hosts read it: parsed with serd into triples, every
# point asserted on the triples, then the whole bundle checked against the LV2 schemas with
# lv2_validate and read by lilv (lv2info).
# Usage: check-lv2-data.sh <path of MGAFerrovane.lv2>
set -uo pipefail

bundle="${1:?usage: check-lv2-data.sh <bundle folder>}"
bundle="$(cd "$bundle" && pwd)"
for tool in serdi lv2_validate sord_validate lv2info; do
    command -v "$tool" > /dev/null || { echo "check-lv2-data: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }
done

readonly plugin="https://mossgrove.audio/plugins/ferrovane"
readonly lv2="http://lv2plug.in/ns/lv2core#"
readonly atom="http://lv2plug.in/ns/ext/atom#"
readonly rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
readonly rdfs="http://www.w3.org/2000/01/rdf-schema#"
readonly units="http://lv2plug.in/ns/extensions/units#"
readonly xsd="http://www.w3.org/2001/XMLSchema#"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

triples="$(mktemp)"
trap 'rm -f "$triples"' EXIT
for file in manifest.ttl dsp.ttl ui.ttl; do
    serdi -q -i turtle -o ntriples "$bundle/$file" >> "$triples" || fail "serd cannot parse $file"
done

# The objects of <subject> <predicate>, one per line (subject and predicate as full URIs or _:b).
objects() {
    local subject="$1" predicate="$2"
    [[ "$subject" == _:* ]] || subject="<$subject>"
    awk -v s="$subject" -v p="<$predicate>" '$1 == s && $2 == p { $1 = ""; $2 = ""; sub(/^  /, ""); sub(/ \.$/, ""); print }' "$triples"
}

# A literal's lexical form and datatype.
lexical() { sed -E 's/^"([^"]*)".*$/\1/' <<< "$1"; }
datatype() { sed -E 's/^"[^"]*"\^\^<([^>]*)>$/\1/; t; s/.*/none/' <<< "$1"; }

# <literal> has the datatype the range asks for and the expected number.
check_number() {
    local what="$1" literal="$2" kind="$3" expected="$4"
    local type value
    type="$(datatype "$literal")"
    value="$(lexical "$literal")"
    if [ -z "$literal" ]; then
        fail "$what missing"
        return
    fi
    case "$kind" in
        Int) [ "$type" = "${xsd}integer" ] || fail "$what is $literal: an integer range needs an integer" ;;
        *) [ "$type" = "${xsd}decimal" ] || [ "$type" = "${xsd}double" ] || fail "$what is $literal: not a float" ;;
    esac
    awk -v a="$value" -v b="$expected" 'BEGIN { d = a - b; exit !(d < 1e-6 && d > -1e-6) }' || fail "$what is $value, expected $expected"
}

# id | range | default | minimum | maximum | unit | not meant for automation
while IFS='|' read -r id kind default minimum maximum unit nonauto; do
    subject="$plugin:$id"
    range="$(objects "$subject" "${rdfs}range")"
    [ "$range" = "<${atom}$kind>" ] || fail "$id: rdfs:range is '$range', expected atom:$kind"
    check_number "$id lv2:default" "$(objects "$subject" "${lv2}default")" "$kind" "$default"
    check_number "$id lv2:minimum" "$(objects "$subject" "${lv2}minimum")" "$kind" "$minimum"
    check_number "$id lv2:maximum" "$(objects "$subject" "${lv2}maximum")" "$kind" "$maximum"

    [ -z "$(objects "$subject" "${lv2}portProperty")" ] || fail "$id: lv2:portProperty on a parameter (it belongs to ports)"

    actual_unit="$(objects "$subject" "${units}unit")"
    if [ -n "$unit" ]; then
        [ "$actual_unit" = "<${units}$unit>" ] || fail "$id: units:unit is '$actual_unit', expected units:$unit"
    else
        [ -z "$actual_unit" ] || fail "$id: has units:unit $actual_unit but its value has no unit"
    fi

    comment="$(objects "$subject" "${rdfs}comment")"
    if [ "$nonauto" = "y" ]; then
        [[ "$comment" == *"Not meant for automation"* ]] || fail "$id: not marked as not meant for automation"
    else
        [ -z "$comment" ] || fail "$id: marked '$comment'"
    fi

    points="$(objects "$subject" "${lv2}scalePoint")"
    if [ "$kind" != "Int" ] && [ -n "$points" ]; then
        fail "$id: scale points on a $kind"
    fi
done << 'EOF'
power|Bool|1|0|1||
outGain|Float|0|-24|24|db|
timeMode|Int|0|0|1||
time|Float|0.5|0|1||
mix|Float|0.5|0|1||
feedback|Float|0.35|0|1.1||
stereo|Float|1|0|2||
xWide|Bool|0|0|1||
pingpong|Bool|1|0|1||
lrOffset|Float|12|-30|30|ms|
lofiOn|Bool|0|0|1||y
lofiPlus|Bool|0|0|1||y
lofiAmt|Float|0|0|1||
hpf|Float|0|0|1||
lpf|Float|1|0|1||
link|Float|0.5|0|1||y
duck|Bool|0|0|1||
EOF

# TIME MODE: a choice of its two labelled steps.
labels=""
while read -r point; do
    [ -n "$point" ] || continue
    label="$(lexical "$(objects "$point" "${rdfs}label")")"
    value="$(objects "$point" "${rdf}value")"
    [ "$(datatype "$value")" = "${xsd}integer" ] || fail "timeMode scale point $label: value $value is not an integer"
    labels+="$label=$(lexical "$value") "
done <<< "$(objects "$plugin:timeMode" "${lv2}scalePoint")"
[ "$(tr ' ' '\n' <<< "$labels" | sed '/^$/d' | sort | tr '\n' ' ')" = "HOST=0 ms=1 " ] || fail "timeMode scale points are '$labels', expected HOST=0 ms=1"

# The plug-in: its class, the maker's address, the licence.
types="$(objects "$plugin" "${rdf}type")"
for class in "${lv2}Plugin" "${lv2}DelayPlugin" "http://usefulinc.com/ns/doap#Project"; do
    grep -qxF "<$class>" <<< "$types" || fail "the plug-in is not a <$class>"
done
maintainer="$(objects "$plugin" "http://usefulinc.com/ns/doap#maintainer")"
mbox="$(objects "$maintainer" "http://xmlns.com/foaf/0.1/mbox")"
[ "$mbox" = "<mailto:support@mossgrove.audio>" ] || fail "foaf:mbox is '$mbox', expected <mailto:support@mossgrove.audio>"
[ "$(objects "$plugin" "http://usefulinc.com/ns/doap#license")" = "<http://spdx.org/licenses/AGPL-3.0-or-later>" ] \
    || fail "doap:license missing"

# No preset without a name.
while read -r preset; do
    [ -n "$preset" ] || continue
    label="$(lexical "$(objects "${preset:1:-1}" "${rdfs}label")")"
    [ -n "$label" ] || fail "preset $preset has an empty label"
done <<< "$(awk -v t="<${rdf}type>" -v p="<http://lv2plug.in/ns/ext/presets#Preset>" '$2 == t && $3 == p { print $1 }' "$triples")"

# The LV2 schemas accept everything in the bundle.
if ! report="$(cd "$bundle" && lv2_validate manifest.ttl dsp.ttl ui.ttl 2>&1)" || grep -q "^error" <<< "$report"; then
    fail "lv2_validate rejects the bundle:"
    grep -A3 "^error" <<< "$report" | head -40
fi

# lilv reads the bundle and finds the plug-in's class (the classes come from the LV2 schemas in /usr/lib/lv2).
info="$(LV2_PATH="$(dirname "$bundle"):/usr/lib/lv2" lv2info "$plugin" 2>&1)"
grep -q "Class: *Delay" <<< "$info" || fail "lilv does not see a delay plug-in: $(grep -m1 Class <<< "$info")"

if [ "$failures" -ne 0 ]; then
    echo "check-lv2-data: $failures failure(s)"
    exit 1
fi
echo "check-lv2-data: the bundle's data is as hosts need it"
