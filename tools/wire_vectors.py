#!/usr/bin/python3
"""Writes tests/data/net/wire_vectors.txt: MessagePack encodings made by python3-msgpack (Debian), an
implementation independent of ours, for the wire record tests.

Each line: <name> <hex>. Records are dicts in key declaration order (dicts keep insertion order, so the
keys come out in the order the server expects). Run from the repository root:
    tools/wire_vectors.py > tests/data/net/wire_vectors.txt
"""
import msgpack


def pack(value):
    return msgpack.packb(value, use_bin_type=True)


def chara(uid, cid, sid, slv, kp, tkp, sdw, spd, jmp, fly, lck, isnew):
    return {"uid": uid, "cid": cid, "sid": sid, "slv": slv, "kp": kp, "tkp": tkp, "sdw": sdw, "spd": spd,
            "jmp": jmp, "fly": fly, "lck": lck, "isnew": isnew}


CHARA_A = chara(1, 200, 65536, -1, -33, 2147483647, -2147483648, 127, 128, -32, True, False)
CHARA_B = chara(70000, 3, 0, 1, 2, 3, 4, 5, 6, 7, False, True)
TICKER_JA = "お知らせ：新しいキャラクターが登場！"  # 19 characters, 57 UTF-8 bytes: str 8

vectors = []


def add(name, data):
    vectors.append((name, data))


# Records as we write them.
add("chara_full", pack(CHARA_A))
add("chara_default", pack(chara(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, False, False)))
add("item", pack({"type": 2, "iid": 300, "qty": 65535}))
add("money", pack({"qty": 350}))
add("qv_coin", pack({"pay": 100, "ads": -129, "free": 256}))
add("receive_full", pack({"charas": [CHARA_A, CHARA_B], "qv_coin": [{"pay": 1, "ads": 2, "free": 3}],
                          "money": [{"qty": 350}], "title_ids": [1, 200, 70000]}))
add("receive_default", pack({"charas": [], "qv_coin": [], "money": [], "title_ids": []}))
add("ticker_ja", pack({"text": TICKER_JA}))
add("ticker_null", pack({"text": None}))
add("ticker_long", pack({"text": "x" * 300}))
add("envelope_normal", pack({"result": 0, "body": "kA==", "error": None}))
add("envelope_api_error", pack({"result": 1004, "body": None, "error": "時間をおいて再度お試しください"}))
add("empty_record", pack([]))
add("wide_record", pack({"f%02d" % i: i * 1000 for i in range(16)}))

# Integer forms, one line each.
for v in [-2147483648, -32769, -32768, -129, -128, -33, -32, -1, 0, 1, 127, 128, 200, 255, 256, 65535, 65536,
          2147483647]:
    add("int32_%d" % v, pack(v))
for v in [-(2 ** 63), -(2 ** 31) - 1, 2 ** 31, 2 ** 32, 2 ** 63 - 1]:
    add("int64_%d" % v, pack(v))
for v in [0, 255, 2 ** 32, 2 ** 64 - 1]:
    add("uint64_%d" % v, pack(v))

# Replies as the tolerant reader must take them.
odd = {"zzz": {"a": [1, 2, {"b": None}], "c": b"\x00\x01"}, "isnew": True, "f": 1.5, 7: "int key",
       "cid": 9, None: [None], "uid": 4, "ext": msgpack.ExtType(5, b"abc")}
add("decode_unknown_keys", pack(odd))
# Duplicate keys cannot be built from a dict: the last "uid" wins.
add("decode_duplicate_key", bytes([0x83]) + pack("uid") + pack(1) + pack("cid") + pack(2) + pack("uid") + pack(3))
add("decode_missing_flags", pack({k: v for k, v in CHARA_B.items() if k not in ("lck", "isnew")}))
add("decode_nil_arrays", pack({"charas": None, "qv_coin": None, "money": [{"qty": 99}], "title_ids": None}))
add("decode_nil_element", pack({"charas": [None, CHARA_B]}))
add("decode_wide_int_forms", bytes([0x82]) + pack("uid") + bytes([0xcf, 0, 0, 0, 0, 0, 0, 0, 5]) + pack("cid") +
    bytes([0xd3, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe]))
add("decode_envelope_padded", pack({"result": 0, "body": "abc", "error": ""}) + bytes(31))
add("decode_int_too_big", pack({"uid": 2 ** 31}))
add("decode_string_for_int", pack({"uid": "1"}))
add("decode_not_a_map", pack([1, 2, 3]))
add("decode_nil", pack(None))

for name, data in vectors:
    print(name, data.hex())
