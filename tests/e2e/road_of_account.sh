#!/usr/bin/env bash
# The road of one account through the real programs: the shell on a fresh
# demo workplace, a manager's login, the register started from the launcher,
# a table ordered, left (kitchen ticket), closed (receipt) and paid; then the
# files are checked. Exit 77 (skipped, with the reason) where no X server or
# xdotool is available.
#
#   road_of_account.sh BIN_DIR CUPS_QUEUE_SCRIPT
set -uo pipefail

bin=$1
queue_script=$2
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (package xvfb)"
command -v xdotool >/dev/null || skip "xdotool is not installed (package xdotool)"
command -v pdftotext >/dev/null || skip "pdftotext is not installed (package poppler-utils)"

work=$(mktemp -d /tmp/talirex-e2e.XXXXXX)
pids=()
queue="TalirexE2E$$"
queue_added=0
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    # Programs the shell started run on their own; they are ours by their settings.
    for pid in $(pgrep -x pokladna); do
        grep -qs "$work" "/proc/$pid/environ" && kill "$pid" 2>/dev/null
    done
    [ "$queue_added" -eq 1 ] && sh "$queue_script" remove "$queue" >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || skip "Xvfb did not start: $(tail -1 "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"

export TALIREX_SETTINGS="$work/demo/settings.ini"
export TALIREX_SPOOL="$work/spool"
export TALIREX_RUNTIME_DIR="$work/run" XDG_RUNTIME_DIR="$work/run"
export XDG_DATA_HOME="$work/data"
mkdir -p "$work/run" && chmod 700 "$work/run"
"$bin/talirex-data" demo "$work/demo" >"$work/demo.log" || fail "talirex-data demo: $(cat "$work/demo.log")"
# The demo comes with today's takings so far; the account paid here follows them.
receipt=$(sed -n 's/^Kobrant\\chksm=//p' "$TALIREX_SETTINGS")
[ -n "$receipt" ] || fail "the demo has no receipt counter"
paid_before=$("$bin/talirex-data" dump "$work/demo/Output/zavreno.out" | wc -l)

# Printing through a real cups-pdf queue where cupsd can run, else into the spool.
printed="$TALIREX_SPOOL"
if out=$(sh "$queue_script" add "$queue" "$work/cups-pdf" 2>&1); then
    queue_added=1
    unset CUPS_SERVER
    printed="$work/cups-pdf"
    sed -i "s|^Kobrant\\\\Printer\\([12]\\)\\\\Device=.*|Kobrant\\\\Printer\\1\\\\Device=@ByteArray($queue)|" "$TALIREX_SETTINGS"
    echo "printing through the CUPS queue $queue"
else
    export CUPS_SERVER="$work/no-cups"
    echo "printing into PDF files: ${out:-no CUPS}"
fi

window() { # the visible window whose title matches, waiting up to 20 s
    for _ in $(seq 100); do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.2
    done
    return 1
}
keys() { xdotool key --delay 80 "$@"; sleep 0.3; }
text() { xdotool type --delay 80 "$1"; sleep 0.2; }
order() { text "$1"; keys Return; text "$2"; keys Return; }

"$bin/talirex" >"$work/talirex.log" 2>&1 &
pids+=($!)
shell=$(window '^Talirex') || fail "the shell did not show its window"
xdotool windowfocus --sync "$shell"; sleep 0.5

# Log in as the manager: the launcher's list finds an entry by its first
# letters, "P" after "Pokladna" being "Přihlášení uživatele" (the programs
# listed depend on what is installed, so positions do not say it).
text P; keys Return
window 'Identifikace' >/dev/null || window . >/dev/null
sleep 0.5
text M; keys Return; text vedouci; keys Return
sleep 0.5
grep -q . "$TALIREX_SETTINGS" || fail "no settings"

# Start the register from the launcher: it reads the login over the link.
xdotool windowfocus --sync "$shell"; sleep 0.3
text P; keys Return    # from "Přihlášení uživatele" on to "Pokladna"
register=$(window '^Pokladna') || fail "the register did not start from the launcher: $(cat "$work/talirex.log")"
xdotool windowfocus --sync "$register"; sleep 0.5

text 12; keys Return
order 0001 2      # draught beer, from the bar
order 0102 2      # goulash soup, from the kitchen
keys Escape       # leaving prints the kitchen ticket
text 12; keys Return
keys F5; keys Return   # "Účet bude uzavřen, pokračovat?" - Ano; the receipt prints
sleep 1
text 12; keys Return   # the unpaid account: "Zaplatit?"
keys Return
sleep 0.5
text 500; keys Return  # the payment dialog: more than the total
sleep 0.5
keys Escape            # leave the new, empty table
sleep 1

# A register killed outright keeps every confirmed line of the table it held.
text 7; keys Return
order 0041 3
order 0201 1
register_pid=$(pgrep -x pokladna | while read -r pid; do
    grep -qs "$work" "/proc/$pid/environ" && echo "$pid"; done | head -1)
[ -n "$register_pid" ] || fail "cannot find the register's process"
kill -9 "$register_pid"
sleep 0.5
killed=$("$bin/talirex-data" dump "$work/demo/Stoly/7    .stl") || fail "table 7 damaged after the kill: $killed"
[ "$(echo "$killed" | grep -c '"code":')" -eq 2 ] || fail "table 7 lost lines in the kill: $killed"
rm -f "$work/demo/Stoly/7    .stl"

# What the files say.
stoly="$work/demo/Stoly"
journal="$work/demo/Output/zavreno.out"
[ -f "$journal" ] || fail "no sales journal"
dump=$("$bin/talirex-data" dump "$journal") || fail "the journal is damaged: $dump"
echo "$dump" | tail -3
[ "$(echo "$dump" | wc -l)" -eq $((paid_before + 1)) ] || fail "the journal should hold one account more"
paid=$(echo "$dump" | tail -1)
grep -q '"table":"12   "' <<<"$paid" || fail "not table 12"
grep -q "\"number\":$receipt," <<<"$paid" || fail "not receipt $receipt"
grep -q '{"code":1,"price":62,"count":2,' <<<"$paid" || fail "the beer line is wrong"
grep -q '{"code":102,"price":65,"count":2,' <<<"$paid" || fail "the soup line is wrong"
grep -q "^Kobrant\\\\chksm=$((receipt + 1))\$" "$TALIREX_SETTINGS" || fail "the receipt counter did not move to $((receipt + 1))"
ls "$stoly"/12* >/dev/null 2>&1 && fail "files of table 12 are left: $(ls "$stoly")"

# The printed ticket and receipt (CUPS delivers them a moment later).
found() { ls "$printed" 2>/dev/null | grep -c '\.pdf$'; }
for _ in $(seq 150); do [ "$(found)" -ge 2 ] && break; sleep 0.2; done
all=""
for pdf in "$printed"/*.pdf; do all+=$(pdftotext -layout "$pdf" - 2>/dev/null | tr -s ' ')$'\n'; done
echo "$all"
grep -q 'Gulášová polévka' <<<"$all" || fail "the ticket or receipt does not name the soup"
grep -q '2 x Gulášová polévka' <<<"$all" || fail "no kitchen ticket for the soup"
grep -q 'Pilsner Urquell' <<<"$all" || fail "the receipt does not name the beer"
# Through CUPS the text layer keeps only the letters of Windows-1252 ("Kč" may read "K").
grep -Eq 'CELKEM K.{0,2} 254,00' <<<"$all" || fail "the receipt's total is not 254,00"
# The day's takings closed by the manager: the takings program started from
# the shell shows the account paid above in both views, F5 renames the
# journal to the day's closing file and prints the report of exactly that file.
close_the_takings() {
    local output="$work/demo/Output" closing report_pdf takings_pid
    closing="$output/$(date +%-d.%-m.%Y).out"
    [ -e "$closing" ] && closing="$output/$(date +%-d.%-m.%Y)(1).out"
    [ "$queue_added" -eq 1 ] &&
        sed -i "s|^Kobrant\\\\Printer3\\\\Device=.*|Kobrant\\\\Printer3\\\\Device=@ByteArray($queue)|" "$TALIREX_SETTINGS"
    local before
    before=$(ls "$printed" 2>/dev/null | grep -c '\.pdf$')
    xdotool windowfocus --sync "$shell"; sleep 0.3
    text Z; keys Return    # "Zpracování tržeb" in the launcher
    local takings
    takings=$(window '^P.*ehled tr') || fail "the takings program did not start: $(cat "$work/talirex.log")"
    xdotool windowfocus --sync "$takings"; sleep 0.5
    keys F2; keys F3       # the views by code and by table
    keys F5; keys alt+a    # "Opravdu si přejete odvést tržby?" - Ano
    for _ in $(seq 100); do [ -f "$closing" ] && break; sleep 0.2; done
    [ -f "$closing" ] || fail "the journal was not renamed to $closing: $(ls "$output")"
    [ ! -s "$output/zavreno.out" ] || fail "the new journal is not empty"
    [ "$("$bin/talirex-data" dump "$closing" | wc -l)" -eq $((paid_before + 1)) ] ||
        fail "the closing does not hold the day's accounts"
    for _ in $(seq 150); do [ "$(ls "$printed" | grep -c '\.pdf$')" -gt "$before" ] && break; sleep 0.2; done
    report_pdf=$(ls -t "$printed"/*.pdf | head -1)
    report=$(pdftotext -layout "$report_pdf" - 2>/dev/null | tr -s ' ')
    echo "$report" | head -20
    local sums
    sums=$("$bin/talirex-data" takings --menu "$work/demo/Normy/jidla.nrm" "$closing" | grep '"view":"code"')
    for group in 0 1; do
        local total
        total=$(sed -n "s/.*\"group\":$group,\"total\":\"\([^\"]*\)\".*/\1/p" <<<"$sums")
        grep -Eq "Tr.{1,2}ba celkem K.{0,2} *$total" <<<"$report" || fail "the report lacks the total $total of group $group"
    done
    takings_pid=$(pgrep -x trzby | while read -r pid; do
        grep -qs "$work" "/proc/$pid/environ" && echo "$pid"; done | head -1)
    [ -n "$takings_pid" ] && kill "$takings_pid"
    echo "the day's takings closed: ok"
}
close_the_takings
echo "the road of one account: ok"
