#!/usr/bin/env bash
# bench/accounting/compare_ledger.sh [BUILD_DIR] [TRANSACTIONS] [SYMBOLS] [--lots]
# Writes one generated trading history both as a portfolio file and as a ledger journal (lots
# chosen first-in first-out by an independent few lines of Python, each sale naming the price
# and date of the lot it closes, gains left for ledger to balance). Then, side by side on the
# same machine: the JSON library's bare parse of the portfolio file, the whole
# `pennyvale-cli positions --json` process and `ledger register` of the realized gains, with
# `ledger balance --lots` of the open lots as well when --lots is given (it grows
# quadratically: minutes at 100,000 transactions). Checks that the realized FIFO gains agree to
# the cent and, with --lots, that the open lots are the same; prints times, peak memory and
# the ratios (best of RUNS runs each, default 3; --lots runs once). Needs the `ledger` package
# and GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
count=${2:-100000}
symbols=${3:-500}
lots=${4:-}
command -v ledger >/dev/null || { echo "ledger is not installed (apt-get install ledger)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is not installed (apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/write_history" "$work/portfolios.json" "$count" "$symbols" >/dev/null

python3 - "$work/portfolios.json" "$work/history.ledger" <<'PY'
import collections, json, sys
doc = json.load(open(sys.argv[1]))
portfolio = doc["portfolios"]["children"][0]
txns = sorted(portfolio["transactions"], key=lambda t: (t["date"], t["id"]))
open_lots = collections.defaultdict(collections.deque)   # symbol -> [shares, price, date] oldest first
out = open(sys.argv[2], "w")
for t in txns:
    sym, shares, price = t["symbol"], int(t["shares"]), t["price"]
    date = t["date"].replace("-", "/")
    if t["type"] == "buy":
        open_lots[sym].append([shares, price, date])
        out.write(f"{date} Buy\n    Assets:Broker  {shares} {sym} @ ${price:.2f}\n    Assets:Cash\n\n")
        continue
    out.write(f"{date} Sell\n")
    left = shares
    while left > 0:
        lot = open_lots[sym][0]
        take = min(left, lot[0])
        out.write(f"    Assets:Broker  -{take} {sym} {{${lot[1]:.2f}}} [{lot[2]}] @ ${price:.2f}\n")
        lot[0] -= take
        left -= take
        if lot[0] == 0:
            open_lots[sym].popleft()
    out.write(f"    Assets:Cash  ${shares * price:.2f}\n    Income:Gains\n\n")
PY

# Runs a command RUNS times (default 3) with its output to a file and keeps the wall seconds,
# CPU seconds and peak KB of the fastest run: on a shared machine noise only ever adds time.
runs=${RUNS:-3}
timed() {
  local name=$1 out=$2 best="" run
  shift 2
  for ((run = 0; run < runs; ++run)); do
    /usr/bin/time -f "%e %U %S %M" -o "$work/$name.try" "$@" >"$out"
    if [ -z "$best" ] || awk -v a="$(cut -d' ' -f1 "$work/$name.try")" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$(cut -d' ' -f1 "$work/$name.try")
      cp "$work/$name.try" "$work/$name.time"
    fi
  done
}
timed parse /dev/null "$build/bin/parse_json_file" "$work/portfolios.json"
timed pennyvale "$work/positions.json" "$build/bin/pennyvale-cli" positions --file "$work/portfolios.json" --json
timed ledger_reg "$work/gains.txt" ledger -f "$work/history.ledger" register Income:Gains \
  --format '%(quantity(scrub(display_amount)))\n'
if [ "$lots" = "--lots" ]; then
  runs=1 timed ledger_lots "$work/lots.txt" ledger -f "$work/history.ledger" balance Assets:Broker --lots --flat --no-total
fi

python3 - "$work" "$count" "$symbols" <<'PY'
import collections, json, os, re, sys
work, count, symbols = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def timing(name):
    wall, user, system, kb = open(f"{work}/{name}.time").read().split()
    return float(wall), float(user) + float(system), int(kb) / 1024
ours = json.load(open(f"{work}/positions.json"))
our_gain = sum(p["realizedLots"] for p in ours["positions"])
their_gain = -sum(float(line) for line in open(f"{work}/gains.txt") if line.strip())
print(f"{count:,} transactions over {symbols} symbols")
print(f"realized FIFO gain: pennyvale {our_gain:,.2f}  ledger {their_gain:,.2f}")
failed = abs(our_gain - their_gain) >= 0.005
if os.path.exists(f"{work}/lots.txt"):
    theirs = collections.Counter()
    for line in open(f"{work}/lots.txt"):
        m = re.match(r"\s*(-?\d+) (\S+) \{\$([\d.]+)\} \[(\d{4})/(\d\d)/(\d\d)\]", line)
        if m:
            theirs[(m[2], f"{m[4]}-{m[5]}-{m[6]}", m[3])] += int(m[1])
    mine = collections.Counter()
    for p in ours["positions"]:
        for lot in p["lots"]:
            mine[(p["symbol"], lot["date"], f"{lot['cost'] / lot['shares']:.2f}")] += round(lot["shares"])
    theirs = +theirs
    print(f"open lots: pennyvale {sum(mine.values()):,} shares in {len(mine):,} lots, "
          f"ledger {sum(theirs.values()):,} shares in {len(theirs):,} lots")
    if mine != theirs:
        print("MISMATCH: the open lots differ", file=sys.stderr)
        failed = True
rows = [("bare JSON parse", "parse"), ("pennyvale-cli positions --json", "pennyvale"),
        ("ledger register (gains)", "ledger_reg")]
if os.path.exists(f"{work}/ledger_lots.time"):
    rows.append(("ledger balance --lots", "ledger_lots"))
ours_wall, ours_cpu, ours_mb = timing("pennyvale")
print(f"{'':32}{'wall s':>9}{'cpu s':>9}{'peak MB':>9}{'wall ratio':>12}{'memory ratio':>14}")
for label, name in rows:
    wall, cpu, mb = timing(name)
    print(f"{label:32}{wall:9.2f}{cpu:9.2f}{mb:9.0f}{wall / max(ours_wall, 0.001):11.1f}x{mb / ours_mb:13.1f}x")
if failed:
    sys.exit(1)
print("agree to the cent" + (" and the open lots are the same" if os.path.exists(f"{work}/lots.txt") else ""))
PY
