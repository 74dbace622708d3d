#!/usr/bin/python3
"""Writes tests/data/net/endpoint_vectors.txt: MessagePack encodings of endpoint records made by
python3-msgpack (Debian), independent of our writer, for the endpoint record tests.

Each line: <name> <hex>. Records are dicts in key declaration order (dicts keep insertion order), the order
the server expects. "enc_" vectors are what our writer must produce byte for byte; "dec_" vectors are
replies our reader must take (keys reordered, unknown keys, nil). Run from the repository root:
    tools/endpoint_vectors.py > tests/data/net/endpoint_vectors.txt
"""
import msgpack


def pack(value):
    return msgpack.packb(value, use_bin_type=True)


def chara(uid, cid, lck=False, isnew=False):
    return {"uid": uid, "cid": cid, "sid": 3, "slv": 2, "kp": 150, "tkp": 1500, "sdw": 1, "spd": 2, "jmp": 3,
            "fly": 4, "lck": lck, "isnew": isnew}


def receive(charas, pay, ads, free, money, titles):
    return {"charas": charas, "qv_coin": [{"pay": pay, "ads": ads, "free": free}], "money": [{"qty": money}],
            "title_ids": titles}


vectors = []


def add(name, value):
    vectors.append((name, pack(value)))


# What our writer must produce.
add("enc_create_signup", {"name": "ケルモ", "language": 22, "duid": "dev-1", "model": "Pixel 7", "os": "Android",
                          "idfa": "", "qv_id": None, "pass": None})
add("enc_create_with_id", {"name": "ケルモ", "language": 22, "duid": "dev-1", "model": "Pixel 7",
                           "os": "Android", "idfa": "", "qv_id": "AB12CD34EF56", "pass": "pass1234"})
add("enc_transfer", {"qv_id": "AB12CD34EF56", "pass": "pass1234", "language": 22, "duid": "dev-1",
                     "model": "Pixel 7", "os": "Android", "idfa": "0000-1111"})
add("enc_login_result", {"name": "ケルモ", "qv_id": "AB12CD34EF56", "money": 350, "high_score": 2 ** 33 + 5,
                         "total_money": 70000, "total_play_time": 3600,
                         "qv_coin": {"pay": 100, "ads": 5, "free": 20}, "qv_pass_set": True,
                         "push_enabled": False, "chara_max": 50, "select_chara_uid": -1, "title_id": 0})
add("enc_stage_result_small", {"chara_uid": 12, "stage_id": 99999, "score": 127, "gold": 45, "time": 59,
                               "is_clear": False})
add("enc_stage_result_big", {"chara_uid": 12, "stage_id": 3, "score": 2 ** 32, "gold": 0, "time": 600,
                             "is_clear": True})
add("enc_new_flag_down_7", {"chara_uids": [7]})
add("enc_power_up_flight", {"chara_uid": 40, "place_id": 4})
add("enc_mix", {"base_uid": 5, "material_uids": [9, 3, 70000]})
add("enc_present_receive", {"box_uid": 300})
add("enc_tutorial_gacha_play", {"gacha_id": 1, "button_id": 2})
add("enc_in_game_ads_gacha", {"ads_type": 1})
add("enc_debug_change_qv_coin", {"pay": 1, "ads": 2, "free": 3})
add("enc_debug_skill_change", {"chara_uid": 8, "skill_id": 20, "skill_lv": 5})
add("enc_gacha_list", {"gachas": [
    {"id": 1, "type": 1, "banner": "gacha_01.png", "oid": "c0ffee", "fin": "2050-01-01",
     "btns": [{"id": 10, "type": 2, "num": 0, "cnt": 1, "prc": 50, "lmt": -1, "dlmt": 0, "ucnt": 3, "udcnt": 1,
               "wait": 0, "enable": True, "fin": None},
              {"id": 11, "type": 4, "num": 1, "cnt": 11, "prc": 0, "lmt": 5, "dlmt": 1, "ucnt": 0, "udcnt": 0,
               "wait": 5400, "enable": False, "fin": ""}]},
    {"id": 2, "type": -1, "banner": None, "oid": None, "fin": None, "btns": []}]})
add("enc_present_list", {"present_boxes": [
    {"uid": 1, "rcvd": False, "lmt": "2050/12/31 23:59", "txt": "ようこそ", "ttl": "プレゼント",
     "itms": [{"type": 2, "iid": 0, "qty": 1000}, {"type": 1, "iid": 5, "qty": 1}]},
    {"uid": 2, "rcvd": True, "lmt": "2027/01/10 12:00", "txt": "", "ttl": "お知らせ", "itms": []}]})
add("enc_present_receive_result", receive([chara(70000, 3, isnew=True)], 1, 2, 3, 350, [6]))
add("enc_home_load", {"tickers": [{"text": "お知らせ"}, {"text": None}], "ranking": 12,
                      "banners": [{"image_path": "b1.png", "function_type": 2, "value": "news/1",
                                   "commit_oid": "abc123"}]})
add("enc_quest_list", {"quests": [{"qid": 1, "cnt": 0, "state": 3}, {"qid": 2, "cnt": 5, "state": 1}]})
add("enc_empty_send", [])

# Replies our reader must take.
add("dec_login_reordered", {"title_id": 7, "zzz": {"deep": [1, {"x": None}]}, "high_score": 2 ** 64 - 1,
                            "qv_coin": {"free": 9, "pay": 8, "extra": "x", "ads": 1}, "name": None,
                            "push_enabled": True})
add("dec_gacha_nil_lists", {"gachas": [{"id": 4, "btns": None, "type": 3}, None, {"id": 5}]})
add("dec_present_all_nil", {"rewards": None, "not_received_uids": None})
add("dec_present_all", {"not_received_uids": [2, 4], "rewards": {"money": [{"qty": 350}], "charas": None}})
add("dec_quest_reward_titles", {"reward": {"title_ids": [6, 7]}, "quest_ids": [1]})
add("dec_quest_state_unknown", {"quests": [{"qid": 1, "state": 9}]})
add("dec_create_refused", {"state": 3, "hash": None})
add("dec_home_nil", {"tickers": None, "ranking": 0, "banners": None})
add("dec_stage_result_no_force", {"log_id": 77})
add("dec_power_up_nil_chara", {"chara": None})

for name, data in vectors:
    print(name, data.hex())
