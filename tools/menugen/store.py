#!/usr/bin/env python3
"""Writes data/templates/ui/menu/Store.json, the weapon store screen of the menu.

Laid out for the 1280x720 reference canvas inside the menu's store screen, whose own title sits at
the top and whose back button sits at the bottom left: a row of tabs with the balance and the play
button, then a scrolling list of cells on the left and the chosen item on the right: its texts and
the buy / refill button in one column, through which the menu's 3D turntable shows its model, and the
four upgrade rows on a card in the other. The turntable's models (StoreModels.json) are written here
too, each gun template scaled to fit that view. Every button
is at least 64x64 so it can be touched.

Run from the repository root: python3 tools/menugen/store.py
"""
import json
import os

AMBER = [0.949, 0.663, 0.231, 1]
WHITE = [0.957, 0.957, 0.957, 1]
GREY = [0.8, 0.8, 0.8, 1]
CARD = [0.078, 0.094, 0.125, 0.9]
DARK = [0.08, 0.08, 0.1, 1]
TAB = [0.36, 0.39, 0.45, 1]

# (tab label, item group, has upgrade rows)
TABS = [("Weapons", "Weapon", True), ("Survival", "Survival", False), ("Explosives", "Explosives", True)]
ROWS = 4


def rt(pos, size, amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def text(id, pos, size, t, fs=22, col=WHITE, al="MiddleLeft", bold=False):
    c = {"type": "Text", "text": t, "fontSize": fs, "alignment": al, "colour": col,
         "raycastTarget": False, "wrap": True}
    if bold:
        c["font"] = "DejaVuSans-Bold"
    return {"id": id, "name": id, "components": [rt(pos, size), c]}


def button(id, pos, size, label, col=AMBER, extra=None, label_col=DARK, fs=22):
    comps = [rt(pos, size), {"type": "Image", "colour": col, "raycastTarget": True, "cornerRadius": 12},
             {"type": "Button", "highlightedColour": [1, 0.92, 0.75, 1], "selectedColour": [1, 0.85, 0.55, 1]}]
    if extra:
        comps.append(extra)
    return {"id": id, "name": id, "components": comps,
            "children": [text(id + "Label", (0, 0), (size[0] - 12, size[1]), label, fs, label_col,
                              "MiddleCenter", True)]}


def card(id, pos, size, children, extra=()):
    return {"id": id, "name": id,
            "components": [rt(pos, size), {"type": "Image", "colour": CARD, "raycastTarget": False,
                                           "cornerRadius": 16}, *extra],
            "children": children}


def icon_button(id, pos):
    # The row draws the track's icon on it, which already carries the "more" arrow.
    return {"id": id, "name": id,
            "components": [rt(pos, (64, 64)), {"type": "Image", "colour": [1, 1, 1, 1], "raycastTarget": True,
                                                 "cornerRadius": 12},
                           {"type": "Button", "highlightedColour": [1, 0.92, 0.75, 1],
                            "selectedColour": [1, 0.85, 0.55, 1]}]}


def upgrade_row(rid, y):
    # Row 400 wide in the right column; its "+" button is a full touch target.
    return {"id": rid, "name": rid,
            "components": [rt((205, y), (400, 64)),
                           {"type": "InventoryUpgrade", "upgradeButton": f"#{rid}Btn",
                            "_TiteText": f"#{rid}Title/Text", "_ValueText": f"#{rid}Value/Text",
                            "_Filler": f"#{rid}Fill/Image"}],
            "children": [
                text(rid + "Title", (-135, 0), (130, 40), "", 18),
                {"id": rid + "Back", "name": rid + "Back",
                 "components": [rt((-2, 0), (130, 14)), {"type": "Image", "colour": [0.25, 0.27, 0.3, 1],
                                                          "raycastTarget": False, "cornerRadius": 7}]},
                {"id": rid + "Fill", "name": rid + "Fill",
                 "components": [rt((-2, 0), (130, 14)), {"type": "Image", "colour": AMBER, "raycastTarget": False,
                                                          "cornerRadius": 7, "imageType": "Filled",
                                                          "fillMethod": "Horizontal"}]},
                text(rid + "Value", (98, 0), (60, 40), "", 18, WHITE, "MiddleRight"),
                icon_button(rid + "Btn", (168, 0))]}


def tab(i, label, group, rows):
    p = f"st{label}"
    # The list: a masked view scrolling vertically over a column of cells that fits its content.
    content = {"id": p + "List", "name": p + "List",
               "components": [rt((0, 0), (-20, 0), (0, 1), (1, 1), (0.5, 1)),
                              {"type": "VerticalLayoutGroup", "spacing": 6, "padding": [0, 0, 10, 10],
                               "childAlignment": "UpperCenter", "fitToContent": True}]}
    lst = card(p + "ListCard", (-440, -27), (320, 246), [content],
               extra=({"type": "RectMask2D"},
                      {"type": "ScrollRect", "content": f"#{p}List/RectTransform", "horizontal": False,
                       "vertical": True}))
    lst["components"][1]["raycastTarget"] = True  # the view takes drags and the wheel
    # The item area, 860x326: the texts and the purchase in the left column, which has no card of its
    # own so that the chosen item's 3D model shows through it on the menu's turntable, between the
    # description and the price; the four upgrade rows on a card in the right column.
    left = -205
    kids = [
        text(p + "Name", (left, 130), (400, 44), "", 28, AMBER, "MiddleLeft", True),
        text(p + "Detail", (left, 88), (400, 48), "", 18, GREY),
        {"id": p + "Count", "name": p + "Count", "components": [rt((left, 30), (400, 40))], "children": [
            text(p + "AmountTitle", (-130, 0), (140, 40), "", 18),
            text(p + "Amount", (-25, 0), (60, 40), "", 22, WHITE, "MiddleLeft", True),
            text(p + "AddAmount", (55, 0), (90, 40), "", 18),
            text(p + "AddPrice", (150, 0), (100, 40), "", 22, AMBER, "MiddleRight", True)]},
        text(p + "CashPrice", (left - 120, -122), (160, 44), "", 26, AMBER, "MiddleLeft", True),
        button(p + "Buy", (left + 70, -122), (220, 64), "BUY"),
        button(p + "Refill", (left + 70, -122), (220, 64), "REFILL"),
        text(p + "Owned", (left + 70, -122), (220, 64), "OWNED", 24, AMBER, "MiddleCenter", True),
    ]
    rowrefs = []
    if rows:
        kids.insert(0, card(p + "RowsCard", (205, 0), (420, 326), []))
        for r in range(ROWS):
            rid = f"{p}Row{r}"
            rowrefs.append(f"#{rid}/InventoryUpgrade")
            kids.append(upgrade_row(rid, 114 - r * 76))
    item = {"id": p + "Card", "name": p + "Card", "components": [rt((170, -67), (860, 326))], "children": kids}
    h = {"type": "ItemGroupHandler", "ivGroup": group, "nameText": f"#{p}Name/Text",
         "detailText": f"#{p}Detail/Text", "amountTitleText": f"#{p}AmountTitle/Text",
         "amounText": f"#{p}Amount/Text", "addItemPriceText": f"#{p}AddPrice/Text",
         "addAmountText": f"#{p}AddAmount/Text", "cashPrice": f"#{p}CashPrice/Text",
         "addItemButton": f"#{p}Refill", "buyViaCash": f"#{p}Buy", "selectedText": f"#{p}Owned",
         "canvasGroup": f"#{p}List", "ivUpgradeList": rowrefs}
    return {"id": p, "name": label, "active": False,
            "components": [rt((0, 0), (0, 0), (0, 0), (1, 1)), h], "children": [lst, item]}


# The turntable of the chosen weapon's model, in the menu's 3D scene: where the menu camera sees it
# through the item area's left column, and how long and tall a model may be there (metres).
TURNTABLE = [-0.07, 1.04, -4.7]
MODEL_LENGTH, MODEL_HEIGHT = 0.62, 0.2
GUNS = ["Pistol", "Revolver", "MP5", "Remington870", "AK47", "KrissVector", "M4", "BenelliM4", "Famas", "AR",
        "AWP48", "M249", "AWP", "M107", "RPG"]


def gun_bounds(name):
    """The gun template's extent (min, max) per axis, from its parts; a part turned a quarter about x
    (a barrel, a tube) has its height and depth swapped."""
    path = os.path.join(os.path.dirname(__file__), "..", "..", "data", "templates", "guns", name + ".json")
    with open(path) as f:
        parts = json.load(f)["components"][0]["parts"]
    lo, hi = [1e9] * 3, [-1e9] * 3
    for part in parts:
        size = list(part["size"])
        if abs(abs(part.get("rotation", [0, 0, 0])[0]) - 90) < 1:
            size[1], size[2] = size[2], size[1]
        for a in range(3):
            lo[a] = min(lo[a], part["position"][a] - size[a] / 2)
            hi[a] = max(hi[a], part["position"][a] + size[a] / 2)
    return lo, hi


def store_models():
    """The 3D models the store shows, one per firearm template, each scaled to fit the view and
    centred on the turntable, all hidden until chosen."""
    models, entries = [], []
    for name in GUNS:
        lo, hi = gun_bounds(name)
        scale = min(MODEL_LENGTH / (hi[2] - lo[2]), MODEL_HEIGHT / (hi[1] - lo[1]))
        centre = [(lo[a] + hi[a]) / 2 * scale for a in range(3)]
        mid = "storeModel" + name
        models.append({"id": mid, "name": name, "template": "guns/" + name, "active": False,
                       "position": [round(-c, 4) for c in centre],
                       "scale": [round(scale, 4)] * 3})
        entries.append({"name": name, "type": name, "model": "#" + mid})
    return {"id": "storeTurntable", "name": "Store Turntable", "position": TURNTABLE, "rotation": [8, 0, 0],
            "components": [{"type": "ItemModels", "groups": [{"name": "firearms", "groupType": "Weapon",
                                                               "models": entries}]},
                           {"type": "GunRotationcontroller", "speed": 40}],
            "children": models}


def main():
    children = []
    for i, (label, _, _) in enumerate(TABS):
        children.append(button(f"storeTab{label}", (-505 + i * 200, 136), (190, 64), label.upper(), TAB,
                               {"type": "StoreTabButton", "store": "#storeRoot/InventoryStore", "index": i},
                               WHITE))
    handlers = []
    for i, (label, group, rows) in enumerate(TABS):
        children.append(tab(i, label, group, rows))
        handlers.append(f"#st{label}/ItemGroupHandler")
    children.append(text("storeCashTitle", (100, 136), (120, 64), "CASH", 20, GREY, "MiddleRight", True))
    children.append(text("storeCash", (250, 136), (160, 64), "00", 30, AMBER, "MiddleLeft", True))
    children.append(button("storePlay", (490, 136), (220, 64), "PLAY"))
    # Last, so it covers the rest: the no-cash panel, dimming the store and taking its clicks.
    children.append({"id": "storeNoCash", "name": "storeNoCash", "active": False,
                     "components": [rt((0, 0), (0, 0), (0, 0), (1, 1)),
                                    {"type": "Image", "colour": [0, 0, 0, 0.72], "raycastTarget": True},
                                    {"type": "NoCashPanel", "backBtn": "#storeNoCashBack",
                                     "watchVideoBtn": "#storeNoCashVideo", "details": "#storeNoCashText/Text"}],
                     "children": [card("storeNoCashCard", (0, -20), (620, 280), [
                         text("storeNoCashTitle", (0, 90), (560, 50), "NOT ENOUGH CASH", 30, AMBER, "MiddleCenter", True),
                         text("storeNoCashText", (0, 20), (560, 70), "", 22, WHITE, "MiddleCenter"),
                         button("storeNoCashVideo", (-130, -80), (240, 64), "WATCH VIDEO"),
                         button("storeNoCashBack", (130, -80), (240, 64), "BACK", TAB, label_col=WHITE)])]})
    doc = {"id": "storeRoot", "name": "Store",
           "components": [rt((0, 0), (0, 0), (0, 0), (1, 1)),
                          {"type": "InventoryStore", "PlayButton": "#storePlay", "totalCash": "#storeCash/Text",
                           "noCashPanel": "#storeNoCash",
                           "itemGroupHandlers": handlers}],
           "children": children}
    out = os.path.join(os.path.dirname(__file__), "..", "..", "data", "templates", "ui", "menu", "Store.json")
    with open(out, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    with open(os.path.join(os.path.dirname(out), "StoreModels.json"), "w") as f:
        json.dump(store_models(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
