#!/usr/bin/env python3
"""Writes the daily loot store screen of the menu and its cards:
data/templates/ui/menu/LootStore.json, LootCard.json, LootDayCard.json and RewardItem.json.

The screen is a 1000x420 card inside the menu's loot store screen (whose title sits at the top and
whose back button sits at the bottom left): the row of day cards at the top, the box with its open
button (or, once spent, the hint line and its timer) on the left, the dealt cards and the collect
button on the right, the hint cards along the bottom, and the button to the crate screen. The crate
screen covers the card when opened: four crates, the chosen one's look, its price, the open and
prizes buttons, and the reward screen over all of it. Every button is at least 64 px tall or wide
enough to touch, and carries LootsCancel so Escape closes what lies on top first.

Run from the repository root: python3 tools/menugen/lootstore.py
"""
import json
import os

from store import AMBER, CARD, DARK, GREY, TAB, WHITE, button, rt, text

WOOD = [0.647, 0.478, 0.290, 1]
WOOD_DARK = [0.478, 0.341, 0.196, 1]
HAZARD = [0.878, 0.722, 0.188, 1]
GREEN = [0.298, 0.686, 0.314, 1]
CANCEL = {"type": "LootsCancel"}

# The day sequence: name and what that day deals.
DAYS = [
    ("Day One", ["Health", "Grenade"]),
    ("Day Two", ["Drinks", "Foods", "Health"]),
    ("Day Three", ["Grenade", "Grenade", "DefuseKit"]),
    ("Day Four", ["Health", "Shield", "Drinks"]),
    ("Day Five", ["Grenade", "Bomb", "Health", "Foods"]),
    ("Day Six", ["Shield", "Health", "Grenade"]),
    ("Day Seven", ["Health", "Grenade", "Shield", "DefuseKit"]),
]
# (label, price, body colour, lid colour)
CRATES = [("CRATE 1", 700, WOOD, WOOD_DARK), ("CRATE 2", 1500, [0.36, 0.42, 0.31, 1], [0.25, 0.3, 0.22, 1]),
          ("CRATE 3", 3000, [0.43, 0.47, 0.5, 1], [0.3, 0.33, 0.36, 1]),
          ("CRATE 4", 6000, [0.24, 0.44, 0.66, 1], HAZARD)]


def box(id, pos, size, col, radius=10, children=(), active=True, extra=()):
    o = {"id": id, "name": id,
         "components": [rt(pos, size), {"type": "Image", "colour": col, "raycastTarget": False,
                                        "cornerRadius": radius}, *extra],
         "children": list(children)}
    if not active:
        o["active"] = False
    return o


def btn(id, pos, size, label, col=AMBER, label_col=DARK, fs=22, extra=None):
    b = button(id, pos, size, label, col, extra, label_col, fs)
    b["components"].append(CANCEL)
    return b


def point(id, pos):
    return {"id": id, "name": id, "components": [rt(pos, (10, 10))]}


def crate_look(id, pos, body, lid, scale=1.0):
    """A crate drawn flat: a burst behind, the body with its planks and bands, the lid on top."""
    w, h = 200 * scale, 130 * scale
    burst = box(id + "Burst", (0, 10), (300 * scale, 300 * scale), [1, 0.85, 0.4, 0.55], 150 * scale,
                children=[box(id + "BurstCore", (0, 0), (170 * scale, 170 * scale), [1, 0.95, 0.7, 0.8],
                              85 * scale)], active=False)
    planks = [box(f"{id}Plank{i}", (0, (i - 1) * 40 * scale), (w - 16, 4), [0, 0, 0, 0.25], 2) for i in range(3)]
    bands = [box(f"{id}Band{i}", (x * scale, 0), (16 * scale, h), HAZARD, 3) for i, x in enumerate((-70, 70))]
    body_o = box(id + "Body", (0, 0), (w, h), body, 10, children=planks + bands)
    lid_o = box(id + "Lid", (0, 0), (w + 20 * scale, 40 * scale), lid, 8,
                children=[box(id + "LidBand", (0, 0), (40 * scale, 40 * scale), HAZARD, 4)])
    lid_holder = {"id": id + "LidAt", "name": id + "LidAt", "components": [rt((0, h / 2 + 14 * scale), (10, 10))],
                  "children": [lid_o]}
    return {"id": id, "name": id, "components": [rt(pos, (w, h))], "children": [burst, body_o, lid_holder]}


def loot_card(root, size, title_fs, day=False):
    """The card template: title, icon, amount text and the collected overlay; a button."""
    w, h = size
    kids = [text(root + "Title", (0, h / 2 - 16), (w - 10, 26), "", title_fs, AMBER, "MiddleCenter", True)]
    if day:
        kids.append(text(root + "Amount", (0, -h / 2 + 16), (w - 10, 24), "", 16, WHITE, "MiddleCenter"))
    else:
        kids.append({"id": root + "Icon", "name": root + "Icon",
                     "components": [rt((0, 4), (h * 0.42, h * 0.42)),
                                    {"type": "Image", "colour": [1, 1, 1, 1], "raycastTarget": False}]})
        kids.append(text(root + "Amount", (0, -h / 2 + 14), (w - 8, 22), "", 16, WHITE, "MiddleCenter"))
    kids.append(box(root + "Collected", (0, 0), (w, h), [0.298, 0.686, 0.314, 0.55], 12, active=False,
                    children=[text(root + "Tick", (0, 0), (w, 30), "\u2713", 30, WHITE, "MiddleCenter", True)]))
    comps = [rt((0, 0), size),
             {"type": "Image", "colour": [0.16, 0.19, 0.24, 1], "raycastTarget": True, "cornerRadius": 12},
             {"type": "Button", "highlightedColour": [1, 0.92, 0.75, 1], "selectedColour": [1, 0.85, 0.55, 1]},
             {"type": "LootsItem", "Title": f"#{root}Title/Text", "Amount": f"#{root}Amount/Text",
              "collect": f"#{root}Collected"}, CANCEL]
    if not day:
        comps[3]["Icon"] = f"#{root}Icon/Image"
    return {"id": root, "name": root, "components": comps, "children": kids}


def reward_item():
    return {"id": "rewardItem", "name": "RewardItem",
            "components": [rt((0, 0), (180, 180)),
                           {"type": "Image", "colour": [0.16, 0.19, 0.24, 1], "raycastTarget": True, "cornerRadius": 16},
                           {"type": "Button", "highlightedColour": [1, 0.92, 0.75, 1],
                            "selectedColour": [1, 0.85, 0.55, 1]},
                           {"type": "RewardItem", "itemName": "#rewardItemName/Text", "itemImage": "#rewardItemImage/Image"},
                           CANCEL],
            "children": [{"id": "rewardItemImage", "name": "rewardItemImage",
                          "components": [rt((0, 18), (110, 110)),
                                         {"type": "Image", "colour": [1, 1, 1, 1], "raycastTarget": False}]},
                         text("rewardItemName", (0, -66), (170, 40), "", 20, AMBER, "MiddleCenter", True)]}


def crates_panel():
    kids = [text("crTitle", (-300, 180), (300, 40), "CRATES", 28, AMBER, "MiddleLeft", True)]
    crate_refs = []
    for i, (label, price, body, lid) in enumerate(CRATES):
        bid = f"crCrate{i}"
        kids.append(btn(bid, (-330 + i * 180, 120), (170, 64), label, TAB, WHITE, 22))
        kids[-1]["children"].append(text(bid + "Held", (60, 22), (50, 22), "", 16, AMBER, "MiddleRight", True))
        look = crate_look(f"crLook{i}", (-200, -40), body, lid)
        look["active"] = i == 0
        kids.append(look)
        crate_refs.append(f"#{bid}/Crate")

    kids.append({"id": "crPrize", "name": "crPrize", "active": False,
                 "components": [rt((-200, 10), (150, 150)),
                                {"type": "Image", "colour": [1, 1, 1, 1], "raycastTarget": False}]})
    kids.append(text("crPriceTitle", (250, 50), (120, 40), "PRICE", 20, GREY, "MiddleRight", True))
    kids.append(text("crPrice", (370, 50), (120, 40), "700", 28, AMBER, "MiddleLeft", True))
    kids.append(btn("crOpen", (300, -20), (240, 64), "OPEN"))
    kids.append(btn("crInfo", (300, -100), (240, 64), "PRIZES", TAB, WHITE))
    kids.append(text("crNoCash", (300, -160), (300, 30), "NOT ENOUGH CASH", 18, [0.839, 0.271, 0.255, 1],
                     "MiddleCenter", True))
    kids[-1]["active"] = False
    kids.append(btn("crBack", (410, 180), (160, 64), "BACK", TAB, WHITE))
    # The prize lists, over the crate's look while shown.
    for i in range(len(CRATES)):
        kids.append(box(f"crList{i}", (-200, -40), (560, 250), [0.05, 0.06, 0.08, 0.95], 16, active=False,
                        extra=({"type": "GridLayoutGroup", "cellSize": [96, 96], "spacing": [10, 10],
                                "padding": [14, 14, 14, 14], "childAlignment": "MiddleCenter"},)))
    # The reward screen, over everything.
    reward = box("crReward", (0, 0), (1000, 420), [0.05, 0.06, 0.08, 0.97], 16, active=False, extra=(
        {"type": "RewardScreen", "ItemsList": "#crRewardList", "closeButton": "#crRewardClose"},))
    reward["children"] = [
        text("crRewardTitle", (0, 160), (600, 50), "YOU WON", 34, AMBER, "MiddleCenter", True),
        {"id": "crRewardList", "name": "crRewardList",
         "components": [rt((0, 10), (900, 200)),
                        {"type": "HorizontalLayoutGroup", "spacing": 20, "childAlignment": "MiddleCenter"}]},
        btn("crRewardClose", (0, -160), (240, 64), "OK")]
    kids.append(reward)
    # The one entry each opening fills, never shown itself.
    shared = reward_item()
    shared["id"] = "crRewardItem"
    shared["name"] = "crRewardItem"
    shared["active"] = False
    shared["children"][0]["id"] = shared["children"][0]["name"] = "crRewardItemImage"
    shared["children"][1]["id"] = shared["children"][1]["name"] = "crRewardItemName"
    shared["components"][3] = {"type": "RewardItem", "itemName": "#crRewardItemName/Text",
                               "itemImage": "#crRewardItemImage/Image"}
    kids.append(shared)
    for i, (label, price, _, _) in enumerate(CRATES):
        for k in kids:
            if k["id"] == f"crCrate{i}":
                k["components"].append({"type": "Crate", "button": f"#crCrate{i}", "model": f"#crLook{i}",
                                        "lid": f"#crLook{i}Lid", "burst": f"#crLook{i}Burst",
                                        "itemList": f"#crList{i}", "heldText": f"#crCrate{i}Held/Text",
                                        "defaultPrice": price, "crateType": f"Crate{i + 1}"})
    system = {"type": "CratesSystem", "crates": crate_refs, "infoButton": "#crInfo", "openButton": "#crOpen",
              "openingAmountText": "#crPrice/Text", "rewardScreen": "#crReward/RewardScreen",
              "rewardItem": "#crRewardItem/RewardItem", "prizeImage": "#crPrize/Image", "noCashText": "#crNoCash"}
    panel = box("lsCrates", (0, 0), (1000, 420), [0.078, 0.094, 0.125, 1], 16, children=kids, extra=(system,))
    panel["components"][1]["raycastTarget"] = True  # takes the clicks meant for the store below
    return panel


def main():
    kids = []
    days = box("lsDays", (0, 165), (940, 70), [0, 0, 0, 0], 0, extra=(
        {"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": "MiddleCenter"},))
    kids.append(days)
    kids.append(crate_look("lsBox", (-330, 20), WOOD, WOOD_DARK, 0.9))
    kids.append(btn("lsOpen", (-330, -85), (220, 64), "OPEN BOX"))
    hint = {"id": "lsNext", "name": "lsNext", "active": False, "components": [rt((-330, -85), (300, 70))],
            "children": [text("lsNextText", (0, 18), (300, 30), "NEXT BOX TOMORROW", 18, GREY, "MiddleCenter", True),
                         text("lsTimer", (0, -16), (300, 34), "00 : 00 : 00", 24, AMBER, "MiddleCenter", True)]}
    hint["children"][1]["components"][1]["tabularDigits"] = True
    kids.append(hint)
    group = {"id": "lsDealt", "name": "lsDealt", "components": [rt((0, 0), (10, 10))]}
    kids.append(group)
    kids.append(point("lsStart", (-330, 20)))
    ends = []
    for i in range(4):
        kids.append(point(f"lsEnd{i}", (-80 + i * 140, 40)))
        ends.append(f"#lsEnd{i}")
    kids.append(btn("lsCollect", (130, -60), (240, 64), "COLLECT", GREEN, WHITE))
    kids[-1]["active"] = False
    hints = box("lsHints", (150, -160), (540, 90), [0, 0, 0, 0], 0, extra=(
        {"type": "HorizontalLayoutGroup", "spacing": 8, "childAlignment": "MiddleCenter"},))
    kids.append(text("lsHintsTitle", (150, -102), (540, 24), "LOOT MAY HOLD", 16, GREY, "MiddleCenter", True))
    kids.append(hints)
    kids.append(btn("lsCratesOpen", (-330, -160), (220, 64), "CRATES", TAB, WHITE))
    kids.append(crates_panel())
    store = {"type": "LootsStore",
             "loots": {"OpenButton": "#lsOpen", "mainItem": "ui/menu/LootDayCard", "mainGroup": "#lsDays",
                       "hintItem": "ui/menu/LootHintCard", "hintGroup": "#lsHints", "hintMax": 5,
                       "days": [{"Name": n, "NO": i + 1, "types": t} for i, (n, t) in enumerate(DAYS)]},
             "lootsBox": "#lsBox", "boxLid": "#lsBoxLid", "boxBurst": "#lsBoxBurst",
             "outObjects": ["#lsHints", "#lsHintsTitle"],
             "itemTemplate": "ui/menu/LootCard", "groupObject": "#lsDealt", "startPoint": "#lsStart",
             "endPoint": ends, "Collect": "#lsCollect", "NextTimeHint": "#lsNext", "timer": "#lsTimer/Text",
             "cratesButton": "#lsCratesOpen", "cratesPanel": "#lsCrates", "cratesBack": "#crBack"}
    doc = {"id": "lootStore", "name": "LootStore",
           "components": [rt((0, 0), (1000, 420)),
                          {"type": "Image", "colour": CARD, "raycastTarget": False, "cornerRadius": 16}, store],
           "children": kids}
    here = os.path.join(os.path.dirname(__file__), "..", "..", "data", "templates", "ui", "menu")
    outputs = {"LootStore.json": doc, "LootCard.json": loot_card("lootCard", (120, 130), 16),
               "LootHintCard.json": loot_card("hintCard", (100, 90), 13),
               "LootDayCard.json": loot_card("dayCard", (120, 80), 17, day=True), "RewardItem.json": reward_item()}
    for name, d in outputs.items():
        with open(os.path.join(here, name), "w") as f:
            json.dump(d, f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
