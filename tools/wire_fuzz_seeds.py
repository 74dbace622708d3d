#!/usr/bin/python3
"""Writes the seed corpora of fuzz/fuzz_envelope and fuzz/fuzz_body from the wire vectors plus a few
hostile shapes (huge declared lengths, deep nesting, truncation). Run from the repository root."""
import base64
import os

import msgpack

vectors = {}
with open("tests/data/net/wire_vectors.txt") as f:
    for line in f:
        name, hexdata = line.split()
        vectors[name] = bytes.fromhex(hexdata)


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


env = "fuzz/corpus/fuzz_envelope"
for name in ["envelope_normal", "envelope_api_error", "decode_envelope_padded", "receive_full", "chara_full",
             "decode_unknown_keys", "ticker_ja"]:
    write(env, name, vectors[name])
write(env, "body_one_block", msgpack.packb({"result": 0, "body": base64.b64encode(bytes(32)).decode(), "error": None}))
write(env, "huge_map32", bytes([0xdf, 0xff, 0xff, 0xff, 0xff]))
write(env, "huge_str32", bytes([0x81, 0xa4]) + b"body" + bytes([0xdb, 0xff, 0xff, 0xff, 0xf0]) + b"ab")
write(env, "deep_unknown", bytes([0x81, 0xa2]) + b"zz" + bytes([0x91]) * 2000 + bytes([0xc0]))
write(env, "truncated", vectors["receive_full"][:40])

body = "fuzz/corpus/fuzz_body"
# Odd first byte: a record behind real padding.
for name in ["receive_full", "decode_nil_arrays", "decode_unknown_keys", "chara_default", "empty_record"]:
    write(body, "plain_" + name, b"\x01" + vectors[name])
write(body, "plain_deep", b"\x01" + bytes([0x81, 0xa6]) + b"charas" + bytes([0x91]) * 500)
write(body, "plain_huge_array", b"\x01" + bytes([0x81, 0xa6]) + b"charas" + bytes([0xdd, 0xff, 0xff, 0xff, 0xff]))
# Even first byte: the text as received.
write(body, "text_one_block", b"\x00" + base64.b64encode(bytes(32)))
write(body, "text_two_blocks", b"\x00" + base64.b64encode(bytes(range(64))))
write(body, "text_partial_block", b"\x00" + base64.b64encode(bytes(31)))
write(body, "text_not_base64", b"\x00" + b"kA=!")
write(body, "text_bad_padding", b"\x00" + b"kA=")
