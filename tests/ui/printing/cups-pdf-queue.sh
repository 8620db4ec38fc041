#!/bin/sh
# A CUPS queue that turns print jobs into PDF files, for the printing test.
#
#   cups-pdf-queue.sh add QUEUE OUTDIR   start cupsd if needed, (re)create the queue
#   cups-pdf-queue.sh remove QUEUE       delete the queue and its cups-pdf settings
#
# Exit 0 when done, 77 when this machine cannot do it (the reason goes to
# standard output), anything else on an error.
set -u

skip() {
    echo "$*"
    exit 77
}

scheduler_running() {
    lpstat -r 2>/dev/null | grep -q 'is running'
}

add_queue() {
    queue=$1
    out=$2
    command -v lpadmin >/dev/null 2>&1 || skip "CUPS is not installed (packages cups, cups-client)"
    [ -x /usr/sbin/cupsd ] || skip "cupsd is not installed (package cups)"
    [ -e /usr/lib/cups/backend/cups-pdf ] || skip "the cups-pdf backend is not installed (package printer-driver-cups-pdf)"
    ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    [ -f "$ppd" ] || ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
    [ -f "$ppd" ] || skip "the cups-pdf printer description is missing under /usr/share/ppd/cups-pdf"

    if ! scheduler_running; then
        [ "$(id -u)" -eq 0 ] || skip "cupsd is not running and only root can start it here"
        /usr/sbin/cupsd || skip "cupsd could not start (exit $?)"
        tries=0
        until scheduler_running; do
            tries=$((tries + 1))
            [ "$tries" -le 50 ] || skip "cupsd was started but does not answer"
            sleep 0.2
        done
    fi
    [ -w /etc/cups ] || skip "no write access to /etc/cups to set up the test queue"

    # cups-pdf reads cups-pdf-QUEUE.conf for a queue whose device is
    # cups-pdf:/QUEUE; its output folder must be one the job's user can write.
    mkdir -p "$out" && chmod 1777 "$out" || exit 1
    printf 'Out %s\nLabel 1\nLog /var/log/cups\n' "$out" >"/etc/cups/cups-pdf-$queue.conf" || exit 1
    # cups-pdf takes PostScript; of the converters from PDF, pdftocairo keeps
    # the most of the text layer (ghostscript's loses every accented letter).
    lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" \
        -o pdftops-renderer-default=pdftocairo 2>&1 | grep -v 'drivers are deprecated' || true
    lpstat -p "$queue" >/dev/null 2>&1 || {
        echo "lpadmin did not create the queue $queue"
        exit 1
    }
    cupsenable "$queue" 2>/dev/null
    cupsaccept "$queue" 2>/dev/null
    exit 0
}

remove_queue() {
    queue=$1
    scheduler_running && lpadmin -x "$queue" 2>/dev/null
    rm -f "/etc/cups/cups-pdf-$queue.conf"
    exit 0
}

case "${1:-}" in
add) [ $# -eq 3 ] && add_queue "$2" "$3" ;;
remove) [ $# -eq 2 ] && remove_queue "$2" ;;
esac
echo "usage: $0 add QUEUE OUTDIR | remove QUEUE" >&2
exit 2
