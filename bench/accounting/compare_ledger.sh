#!/usr/bin/env bash
# bench/accounting/compare_ledger.sh [BUILD_DIR] [TRANSACTIONS] [SYMBOLS]
# Writes one generated trading history both as a portfolio file and as a ledger journal (lots
# chosen first-in first-out by an independent few lines of Python, gains left for ledger to
# balance), runs pennyvale-cli positions and `ledger balance`, checks that the realized FIFO
# gains agree to the cent and prints both timings. Needs the `ledger` package.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
count=${2:-100000}
symbols=${3:-500}
command -v ledger >/dev/null || { echo "ledger is not installed (apt-get install ledger)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/write_history" "$work/portfolios.json" "$count" "$symbols" >/dev/null

python3 - "$work/portfolios.json" "$work/history.ledger" <<'PY'
import collections, json, sys
doc = json.load(open(sys.argv[1]))
portfolio = doc["portfolios"]["children"][0]
txns = sorted(portfolio["transactions"], key=lambda t: (t["date"], t["id"]))
open_lots = collections.defaultdict(collections.deque)   # symbol -> [shares, price] oldest first
out = open(sys.argv[2], "w")
for t in txns:
    sym, shares, price = t["symbol"], int(t["shares"]), t["price"]
    date = t["date"].replace("-", "/")
    if t["type"] == "buy":
        open_lots[sym].append([shares, price])
        out.write(f"{date} Buy\n    Assets:Broker  {shares} {sym} @ ${price:.2f}\n    Assets:Cash\n\n")
        continue
    out.write(f"{date} Sell\n")
    left = shares
    while left > 0:
        lot = open_lots[sym][0]
        take = min(left, lot[0])
        out.write(f"    Assets:Broker  -{take} {sym} {{${lot[1]:.2f}}} @ ${price:.2f}\n")
        lot[0] -= take
        left -= take
        if lot[0] == 0:
            open_lots[sym].popleft()
    out.write(f"    Assets:Cash  ${shares * price:.2f}\n    Income:Gains\n\n")
PY

start=$(date +%s.%N)
ours=$("$build/bin/pennyvale-cli" positions --file "$work/portfolios.json" --json |
       python3 -c 'import json,sys; print(sum(p["realizedLots"] for p in json.load(sys.stdin)["positions"]))')
mid=$(date +%s.%N)
theirs=$(ledger -f "$work/history.ledger" balance Income:Gains --balance-format '%(quantity(scrub(display_total)))\n' | tail -1)
end=$(date +%s.%N)

python3 - "$ours" "$theirs" "$start" "$mid" "$end" "$count" "$symbols" <<'PY'
import sys
ours, theirs = float(sys.argv[1]), -float(sys.argv[2])
start, mid, end = map(float, sys.argv[3:6])
print(f"{sys.argv[6]} transactions over {sys.argv[7]} symbols")
print(f"realized FIFO gain: pennyvale {ours:,.2f}  ledger {theirs:,.2f}")
print(f"pennyvale-cli positions (load, replay, JSON): {mid - start:.2f} s")
print(f"ledger balance:                               {end - mid:.2f} s")
if abs(ours - theirs) >= 0.005:
    print("MISMATCH: the realized gains differ by more than half a cent", file=sys.stderr)
    sys.exit(1)
print("agree to the cent")
PY
