#!/usr/bin/env python3
"""Writes data/templates/ui/menu/Vehicle.json (the vehicle screen of the menu) and
data/templates/ui/menu/VehicleCard.json (one vehicle card) and data/templates/ui/VehicleCardSmall.json
(the gameplay inventory's smaller card of an unlocked vehicle).

Laid out for the 1280x720 reference canvas inside the menu's vehicle screen, whose title sits at the
top and whose back button sits at the bottom left: the chosen vehicle's card on the left (name,
description, four specification bars, the watch-video button with its count), the row of vehicle
cards along the bottom and the next button at the bottom right. The middle and right of the screen
are left clear for the 3D showroom behind the canvas. Every button is at least 64 px high.

Run from the repository root: python3 tools/menugen/vehicle.py
"""
import json
import os

AMBER = [0.949, 0.663, 0.231, 1]
WHITE = [0.957, 0.957, 0.957, 1]
GREY = [0.8, 0.8, 0.8, 1]
CARD = [0.078, 0.094, 0.125, 0.8]
DARK = [0.08, 0.08, 0.1, 1]
BAR_BACK = [0.25, 0.27, 0.3, 1]
SUCCESS = [0.298, 0.686, 0.314, 1]
BARS = 4


def rt(pos, size, amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def text(id, pos, size, t, fs=20, col=WHITE, al="MiddleLeft", bold=False, active=True):
    c = {"type": "Text", "text": t, "fontSize": fs, "alignment": al, "colour": col,
         "raycastTarget": False, "wrap": True}
    if bold:
        c["font"] = "DejaVuSans-Bold"
    o = {"id": id, "name": id, "components": [rt(pos, size), c]}
    if not active:
        o["active"] = False
    return o


def image(id, pos, size, col, radius=0, extra=None, active=True):
    c = {"type": "Image", "colour": col, "raycastTarget": False}
    if radius:
        c["cornerRadius"] = radius
    if extra:
        c.update(extra)
    o = {"id": id, "name": id, "components": [rt(pos, size), c]}
    if not active:
        o["active"] = False
    return o


def button(id, pos, size, label, col=AMBER, label_col=DARK, fs=22, children=(), amin=(0.5, 0.5), pivot=(0.5, 0.5)):
    comps = [rt(pos, size, amin, None, pivot), {"type": "Image", "colour": col, "raycastTarget": True, "cornerRadius": 12},
             {"type": "Button", "highlightedColour": [1, 0.92, 0.75, 1], "selectedColour": [1, 0.85, 0.55, 1]}]
    kids = [text(id + "Label", (0, 0), (size[0] - 12, size[1]), label, fs, label_col, "MiddleCenter", True)]
    return {"id": id, "name": id, "components": comps, "children": kids + list(children)}


def spec_bar(i, y):
    p = f"vehSpec{i}"
    return {"id": p, "name": p,
            "components": [rt((0, y), (360, 30)),
                           {"type": "ProgressUI", "title": f"#{p}Title/Text", "count": f"#{p}Value/Text",
                            "filler": f"#{p}Fill/Image"}],
            "children": [
                text(p + "Title", (-115, 0), (130, 30), "", 18, GREY),
                image(p + "Back", (30, 0), (160, 14), BAR_BACK, 7),
                image(p + "Fill", (30, 0), (160, 14), AMBER, 7, {"imageType": "Filled", "fillMethod": "Horizontal"}),
                text(p + "Value", (150, 0), (60, 30), "", 18, WHITE, "MiddleRight")]}


def screen():
    detail = {"id": "vehDetail", "name": "vehDetail",
              "components": [rt((-410, 0), (400, 340)),
                             {"type": "Image", "colour": CARD, "raycastTarget": False, "cornerRadius": 16}],
              "children": [
                  text("vehTitle", (0, 140), (360, 40), "", 30, AMBER, "MiddleLeft", True),
                  text("vehDescription", (0, 88), (360, 64), "", 17, GREY, "UpperLeft"),
                  *[spec_bar(i, 36 - 34 * i) for i in range(BARS)],
                  button("vehWatch", (0, -128), (360, 64), "WATCH VIDEO", fs=20, children=[
                      text("vehWatchCount", (120, 0), (100, 40), "", 18, DARK, "MiddleRight", True)]),
                  text("vehUnlocked", (0, -128), (360, 64), "UNLOCKED: ready for your next mission", 19, SUCCESS,
                       "MiddleCenter", True, active=False),
              ]}
    # The label sits left in the button so the count fits on its right.
    watch = detail["children"][-2]
    watch["children"][0]["components"][0]["anchoredPosition"] = [-40, 0]
    watch["children"][0]["components"][0]["sizeDelta"] = [260, 64]
    cards = {"id": "vehCards", "name": "vehCards",
             "components": [rt((110, 130), (560, 104), (0.5, 0), None, (0.5, 0)),
                            {"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": "MiddleCenter"}]}
    nxt = button("vehNext", (-40, 130), (180, 64), "NEXT", amin=(1, 0), pivot=(1, 0))
    return {"id": "vehicle", "name": "Vehicle",
            "components": [rt((0, 0), (0, 0), (0, 0), (1, 1)),
                           {"type": "VehicleSelection", "vTitle": "#vehTitle/Text",
                            "vDescription": "#vehDescription/Text",
                            "vSpecs": [f"#vehSpec{i}/ProgressUI" for i in range(BARS)],
                            "vWatchVideoButton": "#vehWatch", "vWatchVidoeCount": "#vehWatchCount/Text",
                            "vUnlocked": "#vehUnlocked",
                            "nextButton": "#vehNext", "vItemsGroup": "#vehCards",
                            "vItemTemplate": "ui/menu/VehicleCard", "showroom": "vehicles/Showroom"}],
            "children": [detail, cards, nxt]}


def vehicle_card():
    return {"id": "vehCard", "name": "VehicleCard",
            "components": [rt((0, 0), (130, 104)),
                           {"type": "Image", "colour": [1, 1, 1, 1], "raycastTarget": True, "cornerRadius": 12},
                           {"type": "Button", "normalColour": [0.16, 0.18, 0.22, 0.92],
                            "highlightedColour": [0.26, 0.29, 0.35, 1], "selectedColour": [0.42, 0.45, 0.52, 1],
                            "pressedColour": [0.55, 0.45, 0.3, 1]},
                           {"type": "vItem", "name": "#vehCardName/Text", "icon": "#vehCardIcon/Image",
                            "locked": "#vehCardLocked", "unlocked": "#vehCardUnlocked",
                            "selector": "#vehCardSelector/Image"}],
            "children": [
                image("vehCardSelector", (0, 0), (130, 104), [0.949, 0.663, 0.231, 0.35], 12, active=False),
                image("vehCardIcon", (0, 6), (96, 52), [1, 1, 1, 1]),
                text("vehCardName", (0, -36), (124, 28), "", 16, WHITE, "MiddleCenter", True),
                {"id": "vehCardLocked", "name": "vehCardLocked",
                 "components": [rt((0, 38), (84, 20)),
                                {"type": "Image", "colour": [0.839, 0.271, 0.255, 1], "raycastTarget": False,
                                 "cornerRadius": 6}],
                 "children": [text("vehCardLockedText", (0, 0), (84, 20), "LOCKED", 13, WHITE, "MiddleCenter", True)]},
                {"id": "vehCardUnlocked", "name": "vehCardUnlocked", "active": False,
                 "components": [rt((0, 38), (100, 20)),
                                {"type": "Image", "colour": SUCCESS, "raycastTarget": False, "cornerRadius": 6}],
                 "children": [text("vehCardUnlockedText", (0, 0), (100, 20), "UNLOCKED", 13, WHITE, "MiddleCenter",
                                   True)]},
            ]}


def small_vehicle_card():
    # The gameplay inventory's form: only unlocked vehicles are listed there, so no lock marks.
    return {"id": "vehSmall", "name": "VehicleCardSmall",
            "components": [rt((0, 0), (88, 98)),
                           {"type": "Image", "colour": [1, 1, 1, 1], "raycastTarget": True, "cornerRadius": 10},
                           {"type": "Button", "normalColour": [0.16, 0.18, 0.22, 0.92],
                            "highlightedColour": [0.26, 0.29, 0.35, 1], "selectedColour": [0.42, 0.45, 0.52, 1],
                            "pressedColour": [0.55, 0.45, 0.3, 1]},
                           {"type": "vItem", "name": "#vehSmallName/Text", "icon": "#vehSmallIcon/Image"}],
            "children": [
                image("vehSmallIcon", (0, 14), (76, 44), [1, 1, 1, 1]),
                text("vehSmallName", (0, -28), (84, 36), "", 14, WHITE, "MiddleCenter", True)]}


def write(path, obj):
    with open(path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    base = os.path.join("data", "templates", "ui", "menu")
    write(os.path.join(base, "Vehicle.json"), screen())
    write(os.path.join(base, "VehicleCard.json"), vehicle_card())
    write(os.path.join("data", "templates", "ui", "VehicleCardSmall.json"), small_vehicle_card())
