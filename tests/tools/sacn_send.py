#!/usr/bin/env python3
"""Sends E1.31 (sACN) data packets, built from the standard's data packet layout, to loopback
multicast only: the independent sender of the sACN monitor tests. Standard library only."""
import argparse
import socket
import struct
import sys
import time
import uuid

ACN_ID = b"ASC-E1.17\x00\x00\x00"


def data_packet(universe, sequence, levels, name=b"Python Sender", priority=100, start_code=0,
                cid=b"\x42" * 16, count=None):
    slots = len(levels)
    value_count = slots + 1 if count is None else count
    dmp = struct.pack("!HBBHHHB", 0x7000 | (10 + 1 + slots), 0x02, 0xA1, 0, 1, value_count, start_code) + levels
    framing_tail = struct.pack("!B2sBBH", priority, b"\x00\x00", sequence & 0xFF, 0, universe)
    framing_body = struct.pack("!I", 2) + name[:64].ljust(64, b"\x00") + framing_tail + dmp
    framing = struct.pack("!H", 0x7000 | (2 + len(framing_body))) + framing_body
    root_body = struct.pack("!I", 4) + cid + framing
    root = struct.pack("!HH", 0x0010, 0) + ACN_ID + struct.pack("!H", 0x7000 | (2 + len(root_body))) + root_body
    return root


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=5568)
    parser.add_argument("--universes", default="1", help="first-last or a single universe")
    parser.add_argument("--rate", type=float, default=44.0, help="packets a second per universe")
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--priority", type=int, default=100)
    parser.add_argument("--start-code", type=int, default=0)
    parser.add_argument("--name", default="Python Sender")
    parser.add_argument("--level", type=int, default=-1, help="every slot at this level; -1 a ramp")
    args = parser.parse_args()
    if "-" in args.universes:
        first, last = (int(u) for u in args.universes.split("-"))
    else:
        first = last = int(args.universes)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    # Loopback only: the tests' namespace has nothing else, and nothing may leave the machine.
    sock.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, socket.inet_aton("127.0.0.1"))
    sock.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_LOOP, 1)
    sock.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_TTL, 0)
    levels = bytes([args.level] * 512) if args.level >= 0 else bytes(i % 256 for i in range(512))
    cid = uuid.uuid5(uuid.NAMESPACE_DNS, args.name).bytes
    period = 1.0 / args.rate
    start = time.monotonic()
    tick = 0
    sent = 0
    while True:
        due = start + tick * period
        now = time.monotonic()
        if now - start >= args.seconds:
            break
        if due > now:
            time.sleep(due - now)
        for universe in range(first, last + 1):
            packet = data_packet(universe, tick, levels, args.name.encode(), args.priority, args.start_code, cid)
            group = "239.255.%d.%d" % (universe >> 8, universe & 0xFF)
            sock.sendto(packet, (group, args.port))
            sent += 1
        tick += 1
    print("sent %d packets" % sent, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
