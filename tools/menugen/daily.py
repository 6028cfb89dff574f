#!/usr/bin/env python3
"""Writes the menu's two daily reward screens and the wheel's disc picture:
data/templates/ui/menu/DailySpin.json, data/templates/ui/menu/DailyBonus.json and
data/textures/ui/WheelDisc.png.

Both templates fill the menu screen they sit in (1280x720 reference canvas), below the screen's own
title and beside its back button at the bottom left. The spin screen has the wheel on the left and
the two spin buttons on the right, with the reward and no-cash panels on top of everything; the
daily bonus screen has its nine day cards in two rows. Every button is at least 64 high.

Run from the repository root: python3 tools/menugen/daily.py
"""
import json
import math
import os
import struct
import zlib

AMBER = [0.949, 0.663, 0.231, 1]
AMBER_DIM = [0.8, 0.55, 0.19, 1]
WHITE = [0.957, 0.957, 0.957, 1]
GREY = [0.62, 0.65, 0.7, 1]
GREEN = [0.45, 0.82, 0.45, 1]
CARD = [0.078, 0.094, 0.125, 0.92]
DARK = [0.08, 0.08, 0.1, 1]
TAB = [0.36, 0.39, 0.45, 1]
ROOT = os.path.join(os.path.dirname(__file__), "..", "..")


def rt(pos, size, amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def text(id, pos, size, t, fs=22, col=WHITE, al="MiddleCenter", bold=False):
    c = {"type": "Text", "text": t, "fontSize": fs, "alignment": al, "colour": col,
         "raycastTarget": False, "wrap": True}
    if bold:
        c["font"] = "DejaVuSans-Bold"
    return {"id": id, "name": id, "components": [rt(pos, size), c]}


def image(id, pos, size, col, radius=0, children=None, extra=()):
    o = {"id": id, "name": id,
         "components": [rt(pos, size), {"type": "Image", "colour": col, "raycastTarget": False,
                                          "cornerRadius": radius}, *extra]}
    if children:
        o["children"] = children
    return o


def disc(id, pos, size, col, children=None):
    o = image(id, pos, (size, size), col, 0, children)
    o["components"][1]["sprite"] = "ui/WheelDisc"
    return o


def button(id, pos, size, label, col=AMBER, label_col=DARK, fs=22, children=(), extra=()):
    # The focus shows as a bright tint over the button's own colour.
    comps = [rt(pos, size), {"type": "Image", "colour": [1, 1, 1, 1], "raycastTarget": True, "cornerRadius": 12},
             {"type": "Button", "normalColour": col, "highlightedColour": [1, 0.9, 0.7, 1],
              "selectedColour": [1, 1, 1, 1], "pressedColour": [0.6, 0.6, 0.6, 1],
              "disabledColour": [0.3, 0.31, 0.34, 1]}, *extra]
    kids = [text(id + "Label", (0, 0), (size[0] - 16, size[1]), label, fs, label_col, "MiddleCenter", True)]
    kids.extend(children)
    return {"id": id, "name": id, "components": comps, "children": kids}


def overlay(id, card_children, card_size, extra=()):
    # Covers the whole screen and takes its clicks, dimming what lies below.
    return {"id": id, "name": id, "active": False,
            "components": [rt((0, 0), (0, 0), (0, 0), (1, 1)),
                           {"type": "Image", "colour": [0, 0, 0, 0.72], "raycastTarget": True}, *extra],
            "children": [image(id + "Card", (0, -20), card_size, CARD, 16, card_children)]}


CANCEL = ({"type": "DailySpinCancel"},)


def spin_screen():
    wheel_at, wheel = (-200, -40), 400
    needle = [disc(f"dsNeedle{i}", (0, r), 12, WHITE) for i, r in enumerate((44, 60, 76))]
    needle.append(disc("dsArrowTip", (0, 172), 30, [0.85, 0.12, 0.1, 1]))
    children = [
        disc("dsRim", wheel_at, wheel + 24, [0.2, 0.22, 0.27, 1]),
        {"id": "dsWheel", "name": "dsWheel",
         "components": [rt(wheel_at, (wheel, wheel)),
                        {"type": "DailyBonusController", "Arrow": "#dsArrow", "face": "#dsFace",
                         "labelRadius": 120, "SpineSound": "Click", "ChoiceEndedSound": "Coins"}],
         "children": [
             {"id": "dsFace", "name": "dsFace", "components": [rt((0, 0), (0, 0), (0, 0), (1, 1))]},
             {"id": "dsArrow", "name": "dsArrow", "components": [rt((0, 0), (0, 0))], "children": needle},
             disc("dsHub", (0, 0), 64, DARK, [disc("dsHubDot", (0, 0), 26, WHITE)]),
         ]},
        image("dsSide", (330, -40), (440, 400), CARD, 16, [
            text("dsTitle", (0, 150), (400, 50), "SPIN THE WHEEL", 30, AMBER, bold=True),
            text("dsStatus", (0, 100), (400, 40), "", 22, WHITE),
            button("dsFree", (0, 20), (320, 72), "FREE SPIN", fs=26, extra=CANCEL),
            button("dsBuy", (0, -72), (320, 72), "", AMBER_DIM, extra=CANCEL, children=[
                text("dsBuyCaption", (-50, 0), (180, 60), "PAID SPIN", 24, DARK, "MiddleCenter", True),
                text("dsBuyPrice", (90, 0), (100, 60), "", 24, DARK, "MiddleCenter", True)]),
            text("dsNote", (0, -150), (400, 60), "One free spin a day. Paid spins cost cash.", 18, GREY),
        ]),
        overlay("dsReward", [
            text("dsRewardTitle", (0, 80), (500, 50), "REWARD", 32, AMBER, bold=True),
            text("dsRewardText", (0, 10), (500, 70), "", 24, WHITE),
            button("dsRewardOk", (0, -80), (200, 64), "OK", extra=CANCEL),
        ], (560, 260)),
        overlay("dsNoCash", [
            text("dsNoCashTitle", (0, 90), (560, 50), "NOT ENOUGH CASH", 30, AMBER, bold=True),
            text("dsNoCashText", (0, 20), (560, 70), "", 22, WHITE),
            button("dsNoCashVideo", (-130, -80), (240, 64), "WATCH VIDEO", extra=CANCEL),
            button("dsNoCashBack", (130, -80), (240, 64), "BACK", TAB, WHITE, extra=CANCEL),
        ], (620, 280), ({"type": "NoCashPanel", "backBtn": "#dsNoCashBack", "watchVideoBtn": "#dsNoCashVideo",
                         "details": "#dsNoCashText/Text"},)),
    ]
    ui = {"type": "DailySpinUIController", "refBonus": "#dsWheel/DailyBonusController",
          "playBtn": "#dsFree/Button", "buyspinBtn": "#dsBuy/Button", "rewardPanel": "#dsReward",
          "rewardText": "#dsRewardText/Text", "rewardOkBtn": "#dsRewardOk/Button", "noCashPanel": "#dsNoCash",
          "priceText": "#dsBuyPrice/Text", "statusText": "#dsStatus/Text"}
    return {"id": "dsRoot", "name": "Daily Spin", "components": [rt((0, 0), (0, 0), (0, 0), (1, 1)), ui],
            "children": children}


def day_card(day, pos):
    p = f"dbDay{day}"
    size = (180, 170)
    kids = [
        text(p + "Title", (0, 58), (160, 36), f"DAY {day}", 22, AMBER, bold=True),
        text(p + "Label", (0, 12), (164, 56), "", 18, WHITE),
        text(p + "Lock", (0, -52), (160, 48), "LOCKED", 18, GREY, bold=True),
        text(p + "Done", (0, -52), (160, 48), "COLLECTED", 18, GREEN, bold=True),
        button(p + "Sel", (0, -48), (156, 64), "COLLECT", fs=20),
    ]
    return {"id": p, "name": p,
            "components": [rt(pos, size), {"type": "Image", "colour": CARD, "raycastTarget": False,
                                           "cornerRadius": 14},
                           {"type": "DailyBonusReward", "title": f"#{p}Title/Text", "label": f"#{p}Label/Text",
                            "button": f"#{p}Sel/Button", "locked": f"#{p}Lock", "unlocked": f"#{p}Done",
                            "selected": f"#{p}Sel"}],
            "children": kids}


def bonus_screen():
    cards, refs = [], []
    for i in range(9):
        row, col = (0, i) if i < 5 else (1, i - 5)
        per_row = 5 if row == 0 else 4
        x = (col - (per_row - 1) / 2) * 196
        y = 70 - row * 186
        cards.append(day_card(i + 1, (x + 60, y)))
        refs.append(f"#dbDay{i + 1}/DailyBonusReward")
    cards.append(text("dbNote", (60, -225), (900, 40),
                      "A reward a day: come back after 24 hours for the next. After day 9 the cycle starts again.",
                      18, GREY))
    return {"id": "dbRoot", "name": "Daily Bonus",
            "components": [rt((0, 0), (0, 0), (0, 0), (1, 1)),
                           {"type": "DailyBonusUiController", "rewardDays": refs}],
            "children": cards}


def disc_png(path, size=256):
    # A white disc with a one-pixel soft edge: the wheel's segments are radial fills cut by it.
    rows = []
    c = (size - 1) / 2
    r = size / 2 - 1
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            d = math.hypot(x - c, y - c)
            a = max(0.0, min(1.0, r - d + 0.5))
            row += bytes([255, 255, 255, int(round(a * 255))])
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", raw) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write(name, doc):
    out = os.path.join(ROOT, "data", "templates", "ui", "menu", name)
    with open(out, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    write("DailySpin.json", spin_screen())
    write("DailyBonus.json", bonus_screen())
    disc_png(os.path.join(ROOT, "data", "textures", "ui", "WheelDisc.png"))


if __name__ == "__main__":
    main()
