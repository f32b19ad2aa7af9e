#!/usr/bin/env python3
"""A TLS front for the Windows build's test servers under Wine.

The Windows tests serve plain HTTP on a loopback port (no OpenSSL for MinGW); this front speaks
real TLS to the client under test, with the test CA's certificates, and passes the bytes through
unchanged. A test server asks for a front over the control port with one line,
"<plain port> <certificate>" (certificate: "server" or "stranger"), and gets back the TLS port;
the front stays open as long as that control connection does.

Usage: tls_front.py CERT_FOLDER READY_FILE
Makes the certificates in CERT_FOLDER, then writes the control port to READY_FILE.
"""
import os
import socket
import ssl
import subprocess
import sys
import threading


def openssl(*arguments):
    subprocess.run(["openssl", *arguments], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_chain(folder, prefix, ca_name):
    base = os.path.join(folder, prefix)
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "3",
            "-keyout", base + "ca.key", "-out", base + "ca.pem", "-subj", "/CN=" + ca_name,
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", base + "server.key", "-out", base + "server.csr", "-subj", "/CN=localhost")
    # Schannel matches the host against DNS names only, so the loopback addresses the tests
    # use are DNS names here as well as addresses.
    with open(base + "server.ext", "w") as ext:
        ext.write("subjectAltName=DNS:localhost,DNS:127.0.0.1,DNS:127.1.0.1,IP:127.0.0.1\n"
                  "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-days", "3", "-in", base + "server.csr", "-CA", base + "ca.pem", "-CAkey",
            base + "ca.key", "-CAcreateserial", "-out", base + "server.pem", "-extfile", base + "server.ext")


def pipe(source, sink):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            sink.sendall(data)
    except OSError:
        pass
    finally:
        for end in (sink, source):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def serve_connection(raw, context, plain_port):
    try:
        raw.settimeout(10)
        client = context.wrap_socket(raw, server_side=True)
        client.settimeout(None)
    except (OSError, ssl.SSLError):
        raw.close()
        return
    try:
        plain = socket.create_connection(("127.0.0.1", plain_port))
    except OSError:
        client.close()
        return
    back = threading.Thread(target=pipe, args=(plain, client), daemon=True)
    back.start()
    pipe(client, plain)
    back.join()
    client.close()
    plain.close()


def serve_front(control, contexts):
    try:
        line = control.makefile("r").readline().split()
        plain_port, which = int(line[0]), line[1]
        listener = socket.create_server(("127.0.0.1", 0))
        control.sendall(b"%d\n" % listener.getsockname()[1])
    except (OSError, ValueError, IndexError):
        control.close()
        return

    def accept_loop():
        while True:
            try:
                raw, _ = listener.accept()
            except OSError:
                return
            threading.Thread(target=serve_connection, args=(raw, contexts[which], plain_port), daemon=True).start()

    threading.Thread(target=accept_loop, daemon=True).start()
    try:
        while control.recv(1):
            pass
    except OSError:
        pass
    listener.close()
    control.close()


def main():
    folder, ready = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    make_chain(folder, "", "Pennyvale Test CA")
    make_chain(folder, "stranger-", "Unrelated Test CA")
    contexts = {}
    for which, prefix in (("server", ""), ("stranger", "stranger-")):
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        # Wine's Schannel stumbles now and then over the session tickets a TLS 1.3 server sends
        # after the handshake; TLS 1.2 is what the program requires at least anyway.
        context.maximum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(os.path.join(folder, prefix + "server.pem"), os.path.join(folder, prefix + "server.key"))
        contexts[which] = context
    control = socket.create_server(("127.0.0.1", 0), backlog=64)
    with open(ready + ".part", "w") as out:
        out.write("%d\n" % control.getsockname()[1])
    os.replace(ready + ".part", ready)
    while True:
        connection, _ = control.accept()
        threading.Thread(target=serve_front, args=(connection, contexts), daemon=True).start()


if __name__ == "__main__":
    main()
