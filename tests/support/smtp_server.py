#!/usr/bin/env python3
"""A loopback SMTP server for the crash report tests, on aiosmtpd.

Prints "PORT <n>" once it listens, then one line "MAIL <mechanism> <file>" for every message it
accepts, the message's bytes as received written to <file>. With --hold-data it prints "HELD" once a
message's data is in and answers it only after a line "release" on its standard input. It stops when
its standard input closes.
"""
import argparse
import asyncio
import os
import socket
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

parser = argparse.ArgumentParser()
parser.add_argument("--folder", required=True)
parser.add_argument("--user")
parser.add_argument("--password")
parser.add_argument("--exclude-mechanism", action="append", default=[])
parser.add_argument("--reject-rcpt", help="reply to RCPT with this line, e.g. '550 No such mailbox'")
parser.add_argument("--hold-data", action="store_true")
args = parser.parse_args()
released = threading.Event()

counter = 0
mechanisms = []


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if args.reject_rcpt:
            return args.reject_rcpt
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        global counter
        if args.hold_data:
            print("HELD", flush=True)
            await asyncio.get_running_loop().run_in_executor(None, released.wait)
        counter += 1
        path = os.path.join(args.folder, "message-%d.eml" % counter)
        with open(path, "wb") as out:
            out.write(envelope.original_content)
        mechanism = mechanisms[-1] if mechanisms else "none"
        print("MAIL %s %s %s" % (mechanism, envelope.mail_from, path), flush=True)
        return "250 Message accepted for delivery"


def authenticator(server, session, envelope, mechanism, auth_data):
    if (isinstance(auth_data, LoginPassword) and args.user is not None
            and auth_data.login.decode() == args.user and auth_data.password.decode() == args.password):
        mechanisms.append(mechanism)
        return AuthResult(success=True)
    return AuthResult(success=False, handled=False)


with socket.socket() as probe:
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]

options = dict(hostname="127.0.0.1", port=port, decode_data=False)
if args.user is not None:
    options.update(authenticator=authenticator, auth_required=True, auth_require_tls=False,
                   auth_exclude_mechanism=args.exclude_mechanism)
controller = Controller(Handler(), **options)
controller.start()
print("PORT %d" % port, flush=True)
for line in sys.stdin:
    if line.strip() == "release":
        released.set()
released.set()
controller.stop()
