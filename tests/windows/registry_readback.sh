#!/usr/bin/env bash
# Reads back, with Windows' own reg.exe, what windows_app_test wrote through the program's
# settings store: the section names as registry keys and the numbers as DWORD values.
set -euo pipefail
query() { wine reg query "HKCU\\Software\\Brindlecote\\Pennyvale\\$1" 2>/dev/null | tr -d '\r'; }
fail() { echo "FAIL: $*" >&2; exit 1; }

settings=$(query Settings)
echo "$settings"
for name in RefreshMinutes DataFeed MarketHoursOnly AlertSound AlertPopup ShowClosed GroupByCategory \
  ConfirmDelete MinimizeToTray ColorMode; do
  grep -Eq "^ +$name +REG_DWORD +0x" <<<"$settings" || fail "Settings\\$name is not a DWORD"
done
grep -Eq "^ +RefreshMinutes +REG_DWORD +0xf$" <<<"$settings" || fail "RefreshMinutes is not 15"
grep -Eq "^ +Height +REG_DWORD +0xee6b2800$" <<<"$(query 'Chart Panel')" || fail "Chart Panel\\Height"
grep -Eq "^ +Symbol +REG_SZ +SPY$" <<<"$(query 'Chart Defaults')" || fail "Chart Defaults\\Symbol"
echo "registry read back"
