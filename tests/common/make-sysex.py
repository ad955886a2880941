"""Writes a SysEx file for the tests: one message of each given length
(F0 and F7 included), data bytes below 0x80 as anything else would not cross
a MIDI cable unchanged, and each message's bytes its own, so that a message
cut short or run into the next shows: message i's data counts up from i * STEP.

usage: make-sysex.py [--step STEP] OUT LENGTH...   (STEP is 7 unless given)"""
import sys

step = 7
if sys.argv[1] == "--step":
    step = int(sys.argv.pop(2))
    sys.argv.pop(1)

out = bytearray()
for i, n in enumerate(int(a) for a in sys.argv[2:]):
    out += bytes([0xF0, 0x7D]) + bytes((i * step + j) & 0x7F for j in range(n - 3)) + bytes([0xF7])
open(sys.argv[1], "wb").write(bytes(out))
