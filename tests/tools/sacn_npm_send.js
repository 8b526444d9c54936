#!/usr/bin/env node
// Sends E1.31 data through the published "sacn" package, a sender written apart from the program,
// to loopback multicast only: the peer of the sACN monitor tests for raw levels and a source name.
// Usage: sacn_npm_send.js --module <installed package folder> --port <n> --universe <n>
//        [--name <source name>] [--levels <raw levels from slot 1, comma-separated>] [--priority <n>]
//        [--rate <packets a second>] [--seconds <n>]
'use strict';

const options = { port: 5568, universe: 1, name: 'npm Sender', levels: '', priority: 100, rate: 44, seconds: 5 };
const argv = process.argv.slice(2);
for (let i = 0; i + 1 < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (!(key in options) && key !== 'module') {
        console.error(`unknown option ${argv[i]}`);
        process.exit(2);
    }
    options[key] = argv[i + 1];
}
if (!options.module) {
    console.error('--module names the installed sacn package');
    process.exit(2);
}

const { Sender } = require(options.module);
const payload = {};
String(options.levels)
    .split(',')
    .filter((level) => level !== '')
    .forEach((level, slot) => {
        payload[slot + 1] = Number(level);
    });

// Bound to the interface 127.0.0.1 (address shared with the monitor on the same port), and kept
// on this host: nothing may leave the machine.
const sender = new Sender({
    universe: Number(options.universe),
    port: Number(options.port),
    reuseAddr: true,
    iface: '127.0.0.1',
    minRefreshRate: Number(options.rate),
    defaultPacketOptions: { sourceName: options.name, priority: Number(options.priority), useRawDmxValues: true },
});
sender.socket.once('listening', () => {
    sender.socket.setMulticastTTL(0);
    sender.socket.setMulticastLoopback(true);
});
sender.on('error', (error) => {
    console.error(String(error));
    process.exit(1);
});
sender.send({ payload }).catch((error) => {
    console.error(String(error));
    process.exit(1);
});
setTimeout(() => {
    sender.close();
    process.exit(0);
}, Number(options.seconds) * 1000);
