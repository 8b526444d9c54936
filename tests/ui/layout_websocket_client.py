#!/usr/bin/env python3
"""Talks to the layout editor's server as a standard WebSocket client would.

The test's server answers every message "got <length> <sha1>", and a message "send <n>" with a
message of n bytes. Prints OK and exits 0 when every exchange was as expected.
"""
import asyncio
import hashlib
import sys

import websockets


async def exchange(uri):
    async with websockets.connect(uri, max_size=None, ping_interval=None, compression=None) as ws:
        # Lengths from the client: 7-bit, 16-bit and 64-bit length fields, up to 16 MB.
        for n in [0, 1, 125, 126, 127, 65535, 65536, 70000, 16 * 1024 * 1024]:
            text = ("abcdefghij" * (n // 10 + 1))[:n]
            await ws.send(text)
            reply = await ws.recv()
            want = "got %d %s" % (n, hashlib.sha1(text.encode()).hexdigest())
            if reply != want:
                raise SystemExit("length %d: %r" % (n, reply[:80]))
        # Lengths from the server.
        for n in [125, 126, 65535, 65536, 200000]:
            await ws.send("send %d" % n)
            reply = await ws.recv()
            if len(reply) != n:
                raise SystemExit("server length %d: got %d" % (n, len(reply)))

        # A ping between two fragments must neither lose them nor go unanswered.
        async def chunks():
            yield "frag"
            pong = await ws.ping(b"between")
            await asyncio.wait_for(pong, 5)
            yield "ment"

        await ws.send(chunks())
        reply = await ws.recv()
        want = "got 8 %s" % hashlib.sha1(b"fragment").hexdigest()
        if reply != want:
            raise SystemExit("fragments: %r" % reply)
        # Hundreds of fragments of a few bytes, one of them large: one message, whole and in order.
        parts = ["%d," % i * (i % 5 + 1) for i in range(300)]
        parts[150] = "y" * 70000
        await ws.send(parts)
        reply = await ws.recv()
        joined = "".join(parts).encode()
        want = "got %d %s" % (len(joined), hashlib.sha1(joined).hexdigest())
        if reply != want:
            raise SystemExit("many fragments: %r" % reply)
        await ws.close()
        if ws.close_code != 1000:
            raise SystemExit("close code %r" % ws.close_code)
    print("OK")


asyncio.run(asyncio.wait_for(exchange(sys.argv[1]), 60))
