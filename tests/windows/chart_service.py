#!/usr/bin/env python3
"""A made-up chart service for the screenshots of the installed Windows program.

Answers every chart request with a year of daily bars (a slow wave on a rise) for the symbol
asked, over HTTPS through the TLS front of tls_front.py, so the program checks the test CA's
certificate as it would a real host's.

Usage: chart_service.py FRONT_CONTROL_PORT READY_FILE   (writes the TLS port to READY_FILE)
"""
import http.server
import json
import math
import os
import socket
import sys
import threading
import time
import urllib.parse


def reply(symbol):
    day = 86400
    end = int(time.time()) // day * day
    stamps, opens, highs, lows, closes, volumes = [], [], [], [], [], []
    for i in range(400, 0, -1):
        t = end - i * day
        if time.gmtime(t).tm_wday >= 5:
            continue
        close = round(100 * (1 + 0.15 * math.sin(i / 23) + (400 - i) / 1500), 2)
        stamps.append(t + 14 * 3600 + 1800)
        opens.append(round(close * (1 + 0.006 * math.sin(i)), 2))
        highs.append(round(max(close, opens[-1]) * 1.008, 2))
        lows.append(round(min(close, opens[-1]) * 0.992, 2))
        closes.append(close)
        volumes.append(1000000 + int(400000 * (1 + math.sin(i / 3))))
    meta = {"currency": "USD", "symbol": symbol, "exchangeName": "NMS", "fullExchangeName": "NasdaqGS",
            "longName": symbol + " Corporation", "shortName": symbol, "gmtoffset": -18000,
            "regularMarketTime": stamps[-1], "regularMarketPrice": closes[-1], "previousClose": closes[-2],
            "dataGranularity": "1d"}
    return {"chart": {"result": [{"meta": meta, "timestamp": stamps, "indicators": {
        "quote": [{"open": opens, "high": highs, "low": lows, "close": closes, "volume": volumes}],
        "adjclose": [{"adjclose": closes}]}}], "error": None}}


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        path = urllib.parse.urlparse(self.path).path
        symbol = urllib.parse.unquote(path.rsplit("/", 1)[-1]) or "SPY"
        body = json.dumps(reply(symbol)).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def main():
    control_port, ready = int(sys.argv[1]), sys.argv[2]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    control = socket.create_connection(("127.0.0.1", control_port))
    control.sendall(b"%d server\n" % server.server_address[1])
    tls_port = control.makefile("r").readline().strip()
    with open(ready + ".part", "w") as out:
        out.write(tls_port + "\n")
    os.replace(ready + ".part", ready)
    while control.recv(1):
        pass


if __name__ == "__main__":
    main()
