#!/usr/bin/env bash
# The road of one account through the real programs: the shell on a fresh
# demo workplace, a manager's login, the register started from the launcher,
# a table ordered, left (kitchen ticket), closed (receipt) and paid; then the
# files are checked. Exit 77 (skipped, with the reason) where no X server or
# xdotool is available.
#
# Each step waits for what it does to show (a window, a file, a line in a
# file) with generous limits rather than for a fixed time, so a loaded
# machine only makes the run slower. On a failure the programs' logs, the
# files and a screenshot are kept in the output folder (TALIREX_E2E_OUTPUT,
# else e2e-output/ under the current folder) and its path is printed.
#
#   road_of_account.sh BIN_DIR CUPS_QUEUE_SCRIPT
set -uo pipefail

bin=$1
queue_script=$2
wait_limit=${TALIREX_E2E_WAIT:-90}   # seconds for any one step to show
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; keep_diagnostics; exit 1; }

# --- waiting and diagnostics ------------------------------------------------

# wait_until WHAT COMMAND...: runs the command every 0.2 s until it succeeds,
# at most wait_limit seconds; fails the run naming WHAT otherwise.
wait_until() {
    local what=$1 deadline=$((SECONDS + wait_limit))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "waited ${wait_limit} s for $what"
        sleep 0.2
    done
}
size_of() { stat -c %s "$1" 2>/dev/null || echo -1; }
has_size() { [ "$(size_of "$1")" -eq "$2" ]; }
no_window() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# A dialog by its title: waits for it and gives it the keyboard.
dialog() {
    local w
    w=$(window "$1") || fail "no window \"$1\""
    xdotool windowfocus --sync "$w" 2>/dev/null
}

# The logs, the workplace's files and a screenshot, kept where the run's
# folder (removed at the end) cannot take them along.
keep_diagnostics() {
    [ -n "${work:-}" ] && [ -d "$work" ] || return 0
    local out
    out="${TALIREX_E2E_OUTPUT:-$PWD/e2e-output}/road_of_account-$(date +%Y%m%d-%H%M%S)-$$"
    mkdir -p "$out" || return 0
    [ -n "${DISPLAY:-}" ] && command -v xwd >/dev/null \
        && xwd -root -silent -display "$DISPLAY" >"$out/screen.xwd" 2>/dev/null
    xdotool search --onlyvisible --name . getwindowname %@ >"$out/windows.txt" 2>/dev/null
    cp "$work"/*.log "$out"/ 2>/dev/null
    cp -r "$work/demo" "$work/spool" "$work/cups-pdf" "$out"/ 2>/dev/null
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -40 "$log"; }
    done
    echo "--- visible windows"; cat "$out/windows.txt" 2>/dev/null
    echo "diagnostics (logs, files, screenshot screen.xwd) kept in: $out"
}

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
for _ in $(seq $((wait_limit * 10))); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || skip "Xvfb did not start: $(tail -1 "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"

export TALIREX_SETTINGS="$work/demo/settings.ini"
export TALIREX_SPOOL="$work/spool"
export TALIREX_RUNTIME_DIR="$work/run" XDG_RUNTIME_DIR="$work/run"
# Configuration and caches of our own too: nothing another run could touch.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -p "$work/run" "$work/config" "$work/cache" && chmod 700 "$work/run"
"$bin/talirex-data" demo "$work/demo" >"$work/demo.log" || fail "talirex-data demo: $(cat "$work/demo.log")"
# The demo comes with today's takings so far; the account paid here follows them.
receipt=$(sed -n 's/^Kobrant\\chksm=//p' "$TALIREX_SETTINGS")
[ -n "$receipt" ] || fail "the demo has no receipt counter"
paid_before=$("$bin/talirex-data" dump "$work/demo/Output/zavreno.out" | wc -l)

# Printing through a real cups-pdf queue where cupsd can run, else into the spool.
printed="$TALIREX_SPOOL"
# Queues of earlier runs that were killed before they could remove theirs.
for old in $(lpstat -p 2>/dev/null | awk '/^printer TalirexE2E[0-9]+ /{print $2}'); do
    [ -e "/proc/${old#TalirexE2E}" ] || sh "$queue_script" remove "$old" >/dev/null 2>&1
done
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

window() { # the visible window whose title matches, waiting up to wait_limit s
    for _ in $(seq $((wait_limit * 5))); do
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

# Log in as the manager: the entry after the programs built beside the shell.
programs=0
for program in pokladna trzby spotreba editor zrcadlo podklady majitel nastav; do
    [ -x "$bin/$program" ] && programs=$((programs + 1))
done
keys Home $(printf 'Right %.0s' $(seq "$programs")) Return
dialog '^Kontrola'
text M; keys Return; text vedouci; keys Return
wait_until "the login dialog to close" no_window '^Kontrola'
grep -q . "$TALIREX_SETTINGS" || fail "no settings"

# Start the register from the launcher: it reads the login over the link.
xdotool windowfocus --sync "$shell"; sleep 0.3
keys Home Return
register=$(window '^Pokladna') || fail "the register did not start from the launcher"
xdotool windowfocus --sync "$register"; sleep 0.5

stoly="$work/demo/Stoly"
table12="$stoly/12   .stl"
text 12; keys Return
wait_until "table 12 to open" test -f "$table12"
order 0001 2      # draught beer, from the bar
wait_until "the beer line in table 12" has_size "$table12" 32
order 0102 2      # goulash soup, from the kitchen
wait_until "the soup line in table 12" has_size "$table12" 64
keys Escape       # leaving prints the kitchen ticket
text 12; keys Return
keys F5
dialog '^Zav'          # "Účet bude uzavřen, pokračovat?"
keys Return            # Ano; the receipt prints
wait_until "table 12 to be closed" test -f "$stoly/12   .stc"
xdotool windowfocus --sync "$register"
text 12; keys Return   # the unpaid account: "Zaplatit?"
dialog 'zaplacen$'
keys Return
dialog '^Zaplacen'
text 500; keys Return  # the payment dialog: more than the total
wait_until "the account of table 12 to be paid" test ! -e "$stoly/12   .stc"
wait_until "the payment dialog to close" no_window '^Zaplacen'
xdotool windowfocus --sync "$register"
keys Escape            # leave the new, empty table
wait_until "table 12 to be left" test ! -e "$table12"

# A register killed outright keeps every confirmed line of the table it held.
table7="$stoly/7    .stl"
text 7; keys Return
wait_until "table 7 to open" test -f "$table7"
order 0041 3
order 0201 1
wait_until "two lines in table 7" has_size "$table7" 64
register_pid=$(pgrep -x pokladna | while read -r pid; do
    grep -qs "$work" "/proc/$pid/environ" && echo "$pid"; done | head -1)
[ -n "$register_pid" ] || fail "cannot find the register's process"
kill -9 "$register_pid"
wait_until "the register to end" test ! -e "/proc/$register_pid"
killed=$("$bin/talirex-data" dump "$table7") || fail "table 7 damaged after the kill: $killed"
[ "$(echo "$killed" | grep -c '"code":')" -eq 2 ] || fail "table 7 lost lines in the kill: $killed"
rm -f "$table7"

# The manager gives dish 0041 a new price in the editor (started from the
# launcher by its initial) and saves; a register started afterwards sells
# the dish at that price.
editor_changes_a_price() {
    local menu_file="$work/demo/Normy/jidla.nrm" menu
    local price_41='"code":41,.*"price":99[,}]'
    xdotool windowfocus --sync "$shell"; sleep 0.3
    keys Home; text D; keys Return
    local editor
    editor=$(window '^Editor jídel') || fail "the editor did not start from the launcher"
    pids+=($(xdotool getwindowpid "$editor"))
    xdotool windowfocus --sync "$editor"
    keys F7
    dialog '^Hledání dle kódu'
    text 0041; keys Return                         # find the dish by its code
    wait_until "the find dialog to close" no_window '^Hledání dle kódu'
    xdotool windowfocus --sync "$editor"
    keys Right Right; text 0009900; keys Return   # the price cell: 99,00
    keys F2
    dialog '^Editace - uložení'
    keys Return                                    # "...seřadit?" - Ano; the list is saved
    wait_until "the editor to save the new price" \
        bash -c "'$bin/talirex-data' dump '$menu_file' | grep -q '$price_41'"
    xdotool windowfocus --sync "$editor"
    keys alt+s k                                   # Soubor - Konec (no window manager here for Alt+F4)
    dialog '^Žádost o ukončení'
    keys Return                                    # "Opravdu ukončit?" - Ano
    wait_until "the editor to end" no_window '^Editor jídel'

    xdotool windowfocus --sync "$shell"; sleep 0.3
    keys Home Return
    register=$(window '^Pokladna') || fail "the register did not start again"
    xdotool windowfocus --sync "$register"
    text 12; keys Return
    wait_until "table 12 to open" test -f "$table12"
    order 0041 1
    wait_until "the line of dish 41 in table 12" has_size "$table12" 32
    keys Escape
    text 12; keys Return
    keys F5
    dialog '^Zav'
    keys Return
    wait_until "table 12 to be closed" test -f "$stoly/12   .stc"
    xdotool windowfocus --sync "$register"
    text 12; keys Return
    dialog 'zaplacen$'
    keys Return
    dialog '^Zaplacen'
    text 500; keys Return
    wait_until "the account of table 12 to be paid" test ! -e "$stoly/12   .stc"
    "$bin/talirex-data" dump "$journal" | tail -1 | grep -q '{"code":41,"price":99,"count":1,' ||
        fail "the register did not sell the dish at the editor's price: $("$bin/talirex-data" dump "$journal" | tail -1)"
}

# What the files say.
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
for _ in $(seq $((wait_limit * 5))); do [ "$(found)" -ge 2 ] && break; sleep 0.2; done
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
    local before accounts
    before=$(ls "$printed" 2>/dev/null | grep -c '\.pdf$')
    accounts=$("$bin/talirex-data" dump "$output/zavreno.out" | wc -l)
    xdotool windowfocus --sync "$shell"; sleep 0.3
    text Z; keys Return    # "Zpracování tržeb" in the launcher
    local takings
    takings=$(window '^P.*ehled tr') || fail "the takings program did not start: $(cat "$work/talirex.log")"
    xdotool windowfocus --sync "$takings"; sleep 0.5
    keys F2; keys F3       # the views by code and by table
    keys F5
    dialog '^Odvést tržby'
    keys alt+a             # "Opravdu si přejete odvést tržby?" - Ano
    wait_until "the journal to be renamed to $closing" test -f "$closing"
    [ ! -s "$output/zavreno.out" ] || fail "the new journal is not empty"
    [ "$("$bin/talirex-data" dump "$closing" | wc -l)" -eq "$accounts" ] ||
        fail "the closing does not hold the day's accounts"
    wait_until "the takings report to be printed" bash -c "[ \$(ls '$printed' | grep -c '\\.pdf\$') -gt $before ]"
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
editor_changes_a_price
close_the_takings
echo "the road of one account: ok"
