#!/usr/bin/env python3
"""Writes data/templates/ui/menu/MissionClaim.json, the menu's free-item pop-up.

A dimmed layer over the whole menu taking its clicks, and a card in the middle of the 1280x720
reference canvas: the item's icon, name, description, price and count in the left column, up to four
upgrade rows in the right one (shown only for records with upgrade tracks), and the claim button
under both. Escape closes it unclaimed; the menu offers it again at its next start.

Run from the repository root: python3 tools/menugen/claim.py
"""
import json
import os

from store import AMBER, GREY, WHITE, button, card, rt, text, upgrade_row

ROWS = 4


def main():
    rows = []
    for r in range(ROWS):
        row = upgrade_row(f"claimRow{r}", 0)
        row["components"][0] = rt((0, 0), (400, 64))  # placed by the layout group
        rows.append(row)
    group = {"id": "claimRows", "name": "claimRows",
             "components": [rt((230, 50), (400, 280)),
                            {"type": "VerticalLayoutGroup", "spacing": 8, "childAlignment": "UpperCenter"}],
             "children": rows}
    icon = {"id": "claimIcon", "name": "claimIcon",
            "components": [rt((-230, 110), (160, 160)),
                           {"type": "Image", "colour": [1, 1, 1, 1], "raycastTarget": False}]}
    left = -230
    kids = [
        text("claimTitle", (0, 230), (700, 50), "MISSION REWARD", 30, AMBER, "MiddleCenter", True),
        icon,
        text("claimName", (left, 5), (400, 44), "", 28, WHITE, "MiddleCenter", True),
        text("claimDetail", (left, -50), (400, 64), "", 18, GREY, "MiddleCenter"),
        text("claimPriceTitle", (left - 70, -105), (140, 36), "WORTH", 18, GREY, "MiddleRight"),
        text("claimPrice", (left + 90, -105), (140, 36), "", 26, AMBER, "MiddleLeft", True),
        text("claimAmountTitle", (left - 70, -145), (140, 36), "", 18, WHITE, "MiddleRight"),
        text("claimAmount", (left + 90, -145), (140, 36), "", 22, WHITE, "MiddleLeft", True),
        group,
        button("claimButton", (0, -210), (260, 64), "CLAIM"),
    ]
    panel = card("claimCard", (0, -10), (960, 540), kids)
    doc = {"id": "missionClaim", "name": "MissionClaim",
           "components": [rt((0, 0), (0, 0), (0, 0), (1, 1)),
                          {"type": "MissionClaimInventory", "popUp": "#missionClaimLayer",
                           "name": "#claimName/Text", "detail": "#claimDetail/Text",
                           "price": "#claimPrice/Text", "amountTitle": "#claimAmountTitle/Text",
                           "amount": "#claimAmount/Text", "icon": "#claimIcon/Image",
                           "upgradeGroup": "#claimRows", "claimButton": "#claimButton",
                           "claimInventories": [
                               {"name": "Revolver at mission 3", "missionNo": 3, "type": "Revolver"},
                               {"name": "Vector at mission 7", "missionNo": 7, "type": "KrissVector"},
                               {"name": "Benelli at mission 12", "missionNo": 12, "type": "BenelliM4"},
                               {"name": "M107 at mission 16", "missionNo": 16, "type": "M107"}]},
                          {"type": "ClaimUpgradeRows",
                           "rows": [f"#claimRow{r}/InventoryUpgrade" for r in range(ROWS)]}],
           "children": [{"id": "missionClaimLayer", "name": "missionClaimLayer",
                         "components": [rt((0, 0), (0, 0), (0, 0), (1, 1)),
                                        {"type": "Image", "colour": [0, 0, 0, 0.72], "raycastTarget": True}],
                         "children": [panel]}]}
    out = os.path.join(os.path.dirname(__file__), "..", "..", "data", "templates", "ui", "menu",
                       "MissionClaim.json")
    with open(out, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
