"""Assault missions 6 to 20 and sniper missions 1 to 10, laid out in the districts of city_layout.py,
for make_gameplay_scene.py.

Each mission: where the commando starts (a ground point (x, z, yaw), or a vantage (x, y, z, yaw) on a roof
or deck for the sniper campaign), its waves in order and the rescue vehicle's road (start, meeting point).
A wave is (type, marker, enemies, objective):
- Simple: enemies are ground spots (x, z) where the gangsters spawn; each patrols from a waypoint three
  metres towards where the commando comes from.
- Sniper / RPG: enemies are perches (x, y, z) on walkable roofs and decks; the placed gunman stands there.
- DestroyHeli: the gunship's hover point (x, y, z) above the marker, which is its spawn point's ground.
- BombPlant / BombDefuse: the marker is the bomb site or the enemy bomb.
- Hostage: the marker is the hostage; the objective is the spot the freed hostage runs to.
- Escape: the marker is where the gangster sets off; the objective is his route, which ends beside the
  helipad where his helicopter waits.
Objective objects are instances of the mission templates; one whose template is not in data/templates yet
is left out and a plain point of the same id stands in, so the missions and their checks stay whole.
"""
import math
import os

from city_layout import HELIPAD, DOCK_DECK, QUAY_DECK, TOWER, ROW_A, ROW_B, roof

S, BP, BD, H, E, SN, R, DH = "Simple", "BombPlant", "BombDefuse", "Hostage", "Escape", "Sniper", "RPG", "DestroyHeli"
TEMPLATES = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                         "data", "templates")


def have(template):
    return os.path.exists(os.path.join(TEMPLATES, template + ".json"))


def deck(centre, dx=0.0, dz=0.0, top=3.0):
    return (centre[0] + dx, top, centre[1] + dz)


TOWER_TOP = deck(TOWER, 0, 1, top=6.0)
# Roofs of the rooftop street (row A faces north, row B south), the market's and downtown's shops.
A = {x: roof(x, ROW_A, 0) for x in (-19.5, -6.5, 6.5, 19.5)}
B = {x: roof(x, ROW_B, 180) for x in (-19.5, -6.5, 6.5, 19.5)}
MARKET_N = {x: roof(x, 60, 180) for x in (-86, -72, -58)}
MARKET_S = {x: roof(x, -7, 0) for x in (-86, -72, -58)}
MARKET_W = {z: roof(-99, z, 90) for z in (8, 22, 36, 50)}
DOWNTOWN_N = {x: roof(x, -33, 180) for x in (-70, -58, 24, 36, 48, 60)}
DOWNTOWN_S = {x: roof(x, -59, 0) for x in range(-84, 70, 14)}
BANK_DECK_W, BANK_DECK_E = deck((-104, 96)), deck((-58, 112))
ESCAPE_SKY = (150.0, 35.0, 175.0)  # where the escaping gangster's helicopter flies off to, over the water

AVENUE_W, AVENUE_E, STREET_N = (-108, 74), (98, 74), (-35, 126)

MISSIONS = {
    6: {"note": "the bank, from the avenue: clear the front, plant a bomb in the vault, hold the hall",
        "start": (-56, 74, -90), "vehicle": (AVENUE_W, (-82, 77)),
        "waves": [(S, (-80, 86), [(-84, 88), (-76, 87), (-90, 84)], None),
                  (BP, (-71, 104), [], None),
                  (S, (-80, 100), [(-80, 118), (-88, 116), (-97, 104), (-62, 104)], None)]},
    7: {"note": "the rooftop street, west to east, a sniper on the north roofs",
        "start": (-32, 105, 90), "vehicle": (STREET_N, (18, 104)),
        "waves": [(S, (-12, 105), [(-8, 102), (-4, 108.5), (-14, 107), (0, 100)], None),
                  (SN, (8, 105), [B[6.5]], None),
                  (S, (24, 105), [(28, 102), (26, 110), (29, 96)], None)]},
    8: {"note": "the bank from its back alley: in by the side door, defuse the gang's bomb in the vault",
        "start": (-100, 124, 90), "vehicle": (AVENUE_W, (-80, 80)),
        "waves": [(S, (-86, 121), [(-80, 119.5), (-76, 124), (-72, 116), (-66, 126)], None),
                  (S, (-96, 98), [(-88, 100), (-82, 95.5), (-78, 105), (-72, 96)], None),
                  (BD, (-70.5, 103.5), [], None)]},
    9: {"note": "the docks from the avenue, a rocket gunner on the loading deck",
        "start": (42, 80, 0), "vehicle": (AVENUE_E, (80, 86)),
        "waves": [(S, (52, 96), [(56, 98), (60, 104), (50, 103), (64, 98)], None),
                  (R, (72, 104), [deck(DOCK_DECK, 0, 1)], None),
                  (S, (80, 112), [(84, 110), (78, 118), (70, 114), (90, 110)], None)]},
    10: {"note": "from downtown north into the market: plant a bomb at the gang's stalls, free the hostage",
         "start": (-79, -45, 0), "vehicle": ((-35, -20), (-44, 40)),
         "waves": [(S, (-79, -20), [(-80, -13), (-86, -20), (-72, -20), (-90, -25)], None),
                   (BP, (-60, 8), [], None),
                   (S, (-72, 30), [(-76, 40), (-66, 42), (-80, 34), (-60, 36)], None),
                   (H, (-86, 47), [], (-48, 40))]},
    11: {"note": "the main street from its east end westwards, snipers on the shop roofs",
         "start": (96, -45, -90), "vehicle": ((99, -45), (40, -45)),
         "waves": [(S, (76, -45), [(70, -43), (66, -48), (72, -51.5), (64, -39.5), (80, -39)], None),
                   (SN, (54, -45), [DOWNTOWN_N[60], DOWNTOWN_S[56]], None),
                   (S, (36, -45), [(30, -43), (28, -48), (24, -51.5), (34, -39.5)], None)]},
    12: {"note": "the docks from the freight yard, a rocket gunner on the loading deck",
         "start": (70, 66, 0), "vehicle": (AVENUE_E, (88, 86)),
         "waves": [(S, (70, 84), [(74, 88), (66, 88), (60, 86), (80, 88)], None),
                   (S, (60, 104), [(54, 106), (64, 110), (58, 116), (50, 100), (68, 114)], None),
                   (R, (80, 108), [deck(DOCK_DECK, 0, 1)], None),
                   (S, (90, 116), [(93, 123), (86, 124), (96, 112), (80, 123)], None)]},
    13: {"note": "the bank: breach its east wall with a bomb, clear the hall, defuse the bomb in the vault",
         "start": (-46, 74, -90), "vehicle": (AVENUE_W, (-76, 80)),
         "waves": [(S, (-64, 76), [(-68, 72), (-72, 78), (-60, 80), (-76, 74), (-66, 85)], None),
                   (BP, (-66, 104), [], None),
                   (S, (-80, 98), [(-84, 104), (-78, 102), (-88, 95), (-74, 95.5), (-82, 106)], None),
                   (BD, (-70.5, 106), [], None)]},
    14: {"note": "the market from the avenue, snipers on its shops, the hostage at the south stalls",
         "start": (-65, 76, 180), "vehicle": (AVENUE_W, (-66, 72)),
         "waves": [(S, (-65, 54), [(-70, 48), (-60, 47), (-78, 48), (-56, 56), (-84, 48)], None),
                   (SN, (-72, 40), [MARKET_W[36], MARKET_S[-72]], None),
                   (S, (-74, 20), [(-78, 16), (-70, 11), (-82, 24), (-66, 22), (-60, 14)], None),
                   (H, (-88, 7), [], (-64, 46))]},
    15: {"note": "along the avenue into the rooftop street, rocket gunners on the roofs, a bomb for the gang's "
                 "den",
         "start": (-30, 74, 90), "vehicle": (STREET_N, (-24, 104)),
         "waves": [(S, (-10, 76), [(-4, 72), (0, 78), (-8, 80), (4, 74), (-14, 70)], None),
                   (R, (0, 100), [B[-6.5], B[19.5]], None),
                   (S, (10, 105), [(14, 102), (6, 108), (18, 110), (2, 98), (24, 106)], None),
                   (BP, (-19.5, 0.02, 117.0), [], None),
                   (S, (-20, 105), [(-26, 102), (-24, 108), (-16, 98), (-28, 106), (-12, 108)], None)]},
    16: {"note": "the docks: a gangster runs for the helicopter on the helipad",
         "start": (44, 80, 0), "vehicle": (AVENUE_E, (74, 86)),
         "waves": [(S, (50, 94), [(58, 96), (48, 104), (62, 98), (42, 104), (60, 88), (52, 106)], None),
                   (SN, (64, 104), [TOWER_TOP, deck(DOCK_DECK, 0, 1)], None),
                   (S, (74, 106), [(78, 102), (70, 110), (82, 110), (76, 116), (66, 116)], None),
                   (E, (70, 116), [], [(78, 121), (84, 118), (88, 116.5)])]},
    17: {"note": "the freight yard from the north: a bomb at the hall, rocket gunners on the loading decks",
         "start": (96, 66, 180), "vehicle": ((98, -20), (38, -14)),
         "waves": [(S, (82, 60), [(86, 62), (78, 66), (92, 52), (80, 44), (96, 50), (84, 38)], None),
                   (BP, (72, 43), [], None),
                   (S, (60, 24), [(56, 20), (64, 16), (50, 24), (70, 22), (58, 10), (46, 20)], None),
                   (R, (50, 12), [deck((46, -4), 0, 1), deck((62, 40), 0, -1)], None),
                   (S, (44, 0), [(40, -8), (50, -12), (36, 4), (56, -6), (44, -14)], None)]},
    18: {"note": "the market from the west street, snipers on the north and west shops, the hostage in a shop",
         "start": (-42, 10, -90), "vehicle": ((-35, -20), (-44, 30)),
         "waves": [(S, (-56, 10), [(-60, 6), (-58, 16), (-64, 10), (-54, 6), (-62, 20), (-66, 6)], None),
                   (SN, (-64, 30), [MARKET_N[-86], MARKET_N[-58], MARKET_W[22]], None),
                   (S, (-80, 30), [(-84, 26), (-76, 34), (-88, 36), (-80, 20), (-70, 36), (-90, 14)], None),
                   (H, (-99, 0.02, 36.0), [], (-80, 44))]},
    19: {"note": "along the avenue to the bank, rocket gunners on the market roofs, a bomb in the vault",
         "start": (-24, 72, -90), "vehicle": (AVENUE_W, (-104, 104)),
         "waves": [(S, (-44, 76), [(-48, 72), (-52, 78), (-40, 80), (-56, 74), (-46, 84), (-60, 71), (-38, 70)],
                    None),
                   (R, (-60, 86), [MARKET_N[-86], MARKET_N[-72]], None),
                   (S, (-80, 88), [(-84, 90), (-76, 88), (-90, 86), (-70, 86), (-80, 96), (-86, 94)], None),
                   (BP, (-72, 105.5), [], None),
                   (S, (-80, 121), [(-86, 120), (-74, 124), (-92, 118), (-66, 118), (-98, 124), (-80, 127)], None)]},
    20: {"note": "the docks from the rooftop street: snipers and rocket gunners on the decks, then the gunship",
         "start": (26, 105, 90), "vehicle": (AVENUE_E, (84, 88)),
         "waves": [(S, (44, 100), [(48, 96), (46, 106), (52, 100), (44, 114), (54, 88), (50, 117), (42, 90)],
                    None),
                   (SN, (60, 100), [deck(DOCK_DECK, 0, 1), deck(QUAY_DECK, 0, 0), TOWER_TOP], None),
                   (S, (72, 108), [(76, 104), (68, 114), (80, 116), (74, 96), (86, 106), (64, 104), (90, 108)],
                    None),
                   (R, (84, 112), [deck(QUAY_DECK, -2, 1), deck(DOCK_DECK, 2, -1)], None),
                   (DH, HELIPAD, [(HELIPAD[0], 12.0, HELIPAD[1] - 3)], None)]},
    # The sniper campaign: the commando starts on a vantage, the gangsters below, the snipers on other roofs.
    21: {"note": "the rooftop street from a south roof (the sniper tutorial)",
         "start": A[-6.5] + (0,), "vehicle": (STREET_N, (-8, 100)),
         "waves": [(SN, (0, 105), [B[6.5]], None),
                   (S, (0, 105), [(4, 108.5), (-4, 110)], None)]},
    22: {"note": "the rooftop street from the east end of the south roofs",
         "start": A[19.5] + (-30,), "vehicle": (STREET_N, (10, 100)),
         "waves": [(SN, (10, 105), [B[-6.5], B[-19.5]], None),
                   (S, (10, 105), [(14, 110), (4, 108.5)], None)]},
    23: {"note": "the main street from a roof of the south row",
         "start": DOWNTOWN_S[0] + (0,), "vehicle": ((-100, -45), (10, -45)),
         "waves": [(SN, (10, -45), [DOWNTOWN_N[24], DOWNTOWN_N[-58]], None),
                   (S, (10, -45), [(14, -43), (20, -47), (6, -39.5)], None)]},
    24: {"note": "the docks from the loading deck",
         "start": deck(DOCK_DECK, 0, 0) + (-90,), "vehicle": (AVENUE_E, (80, 86)),
         "waves": [(SN, (66, 112), [deck(QUAY_DECK, 0, 1), A[19.5]], None),
                   (R, (60, 104), [TOWER_TOP], None),
                   (S, (60, 104), [(56, 100), (64, 110), (52, 108)], None)]},
    25: {"note": "the market from its north roofs, the hostage among the stalls",
         "start": MARKET_N[-72] + (180,), "vehicle": (AVENUE_W, (-66, 72)),
         "waves": [(SN, (-70, 30), [MARKET_W[36], MARKET_W[8], MARKET_S[-58]], None),
                   (S, (-70, 30), [(-74, 26), (-66, 34), (-80, 20)], None),
                   (H, (-84, 17), [], (-72, 48))]},
    26: {"note": "the freight yard from its loading deck, snipers across the main street",
         "start": deck((62, 40), 0, 0) + (180,), "vehicle": ((98, -20), (60, -14)),
         "waves": [(SN, (60, 16), [deck((46, -4), 0, 1), DOWNTOWN_N[36], DOWNTOWN_N[48]], None),
                   (R, (60, 16), [DOWNTOWN_N[60]], None),
                   (S, (60, 16), [(56, 12), (66, 10), (52, 20)], None)]},
    27: {"note": "the bank from the market's north roofs: snipers on the decks, a bomb in the vault",
         "start": MARKET_N[-86] + (0,), "vehicle": (AVENUE_W, (-80, 80)),
         "waves": [(SN, (-80, 88), [BANK_DECK_W, BANK_DECK_E, A[-19.5]], None),
                   (BP, (-71, 104), [], None),
                   (SN, (-80, 100), [MARKET_W[50], MARKET_N[-58]], None)]},
    28: {"note": "the rooftop street from the top of the scaffold tower",
         "start": TOWER_TOP + (-90,), "vehicle": (STREET_N, (0, 100)),
         "waves": [(SN, (0, 105), [B[-19.5], B[-6.5], A[-6.5]], None),
                   (R, (0, 105), [A[-19.5], B[6.5]], None),
                   (S, (0, 105), [(-4, 102), (4, 108.5), (-10, 107), (8, 101)], None)]},
    29: {"note": "the west of the main street from a roof of the south row",
         "start": DOWNTOWN_S[-56] + (0,), "vehicle": ((-100, -45), (-50, -45)),
         "waves": [(SN, (-50, -45), [DOWNTOWN_N[-70], DOWNTOWN_N[-58], DOWNTOWN_S[-84], DOWNTOWN_S[-28]], None),
                   (S, (-50, -45), [(-54, -43), (-46, -47), (-60, -39.5), (-40, -48)], None),
                   (R, (-50, -45), [MARKET_S[-86], MARKET_S[-72]], None)]},
    30: {"note": "the docks from the scaffold tower: snipers, rocket gunners, then the gunship",
         "start": TOWER_TOP + (90,), "vehicle": (AVENUE_E, (84, 88)),
         "waves": [(SN, (60, 104), [deck(DOCK_DECK, 0, 1), deck(QUAY_DECK, 0, 0), B[19.5], A[19.5]], None),
                   (R, (60, 104), [deck(QUAY_DECK, -2, 1), deck(DOCK_DECK, 2, -1)], None),
                   (S, (60, 104), [(56, 100), (64, 110), (52, 108), (70, 96)], None),
                   (DH, HELIPAD, [(HELIPAD[0], 12.0, HELIPAD[1] - 3)], None)]},
}

PLACED = {SN: ("sniper", "enemies/Sniper"), R: ("rocket", "enemies/RocketGunner"),
          DH: ("gunship", "enemies/GangsterHeli")}
OBJECTIVE = {BP: ("bombSite", "missions/BombSite"), BD: ("enemyBomb", "missions/EnemyBomb"),
             H: ("hostage", "missions/Hostage"), E: ("escaper", "missions/EscapingGangster")}


def instance(oid, name, template, position, active=False, components=None, children=None):
    """An instance of `template` when it exists, else a plain point standing in for it."""
    entry = {"id": oid, "name": name}
    if have(template):
        entry["template"] = template
    entry["active"] = active
    entry["position"] = list(position)
    if have(template) and components:
        entry["components"] = components
    if children:
        entry["children"] = children
    return entry


def lay_out(c, number, layout):
    """The points and objects of one mission, its wave records and its WaveObjects entries."""
    mid = f"mission{number:02d}"
    start = layout["start"]
    if len(start) == 3:
        sx, sz, syaw = start
        at = c.point(sx, sz)
    else:
        at, syaw = [start[0], start[1], start[2]], start[3]
    (vsx, vsz), (vex, vez) = layout["vehicle"]
    children = [{"id": f"{mid}_start", "name": "start", "position": at, "rotation": [0, syaw, 0]},
                {"id": f"{mid}_vehicleStart", "name": "vehicleStart", "position": c.point(vsx, vsz)},
                {"id": f"{mid}_vehicleEnd", "name": "vehicleEnd", "position": c.point(vex, vez)}]
    records, woken = [], []
    prev = (at[0], at[2])

    def spot(p):
        return c.point(p[0], p[1]) if len(p) == 2 else [p[0], p[1], p[2]]

    for w, (kind, marker, enemies, objective) in enumerate(layout["waves"]):
        wid = f"{mid}_w{w}"
        m = spot(marker)
        children.append({"id": f"{wid}_point", "name": "point", "position": m})
        parent = {"id": f"{wid}_waypoints", "name": "waypoints", "position": m, "children": []}
        wave_enemies = []
        for i, e in enumerate(enemies):
            if kind == S:
                sp = spot(e)
                dx, dz = prev[0] - sp[0], prev[1] - sp[2]
                d = math.hypot(dx, dz) or 1.0
                wx, wz = c.free(sp[0] + 3 * dx / d, sp[2] + 3 * dz / d)
                wp = [round(wx - m[0], 2), round(c.height(wx, wz) - m[1], 2), round(wz - m[2], 2)]
                wave_enemies.append({"name": f"enemy{i}", "spawnPoint": f"#{wid}_spawn{i}", "enemyPrefab": "Enemy"})
            else:
                stem, template = PLACED[kind]
                perch = list(e)
                sp = c.point(e[0], e[2]) if kind == DH else perch  # a gunship's spawn point is its ground
                wp = [round(sp[0] - m[0], 2), round(sp[1] - m[1], 2), round(sp[2] - m[2], 2)]
                placed_id = f"{wid}_{stem}{i}"
                if have(template):
                    # A gunman faces where the commando comes from.
                    yaw = round(math.degrees(math.atan2(at[0] - perch[0], at[2] - perch[2])), 1)
                    placed = {"id": placed_id, "name": f"{stem}{i}", "template": template, "active": False,
                              "position": perch, "rotation": [0, yaw, 0]}
                    if kind == DH:
                        placed["position"] = [perch[0] + 60, perch[1] + 15, perch[2] + 50]  # flies in
                        placed.pop("rotation")
                        placed["components"] = [{"type": "GangsterHeli", "targetPoint": f"#{wid}_hover{i}"}]
                else:  # a foot gangster stands in on the perch until the gunman's template exists
                    placed = {"id": placed_id, "name": f"{stem}{i}", "template": "Enemy", "active": False,
                              "position": perch}
                children.append(placed)
                if kind == DH:
                    # The door gunner sits in the right-hand door: that side turns to the commando's way in.
                    yaw = round(math.degrees(math.atan2(at[0] - perch[0], at[2] - perch[2])) - 90, 1)
                    children.append({"id": f"{wid}_hover{i}", "name": f"hover{i}", "position": perch,
                                     "rotation": [0, yaw, 0]})
                wave_enemies.append({"name": f"enemy{i}", "spawnPoint": f"#{wid}_spawn{i}",
                                     "enemyObject": f"#{placed_id}"})
                if kind == DH and have(template):
                    # The gunship counts two kills, its door gunner's and its own: it is listed twice.
                    wave_enemies.append({"name": f"enemy{i}Gunner", "spawnPoint": f"#{wid}_spawn{i}",
                                         "enemyObject": f"#{placed_id}"})
            children.append({"id": f"{wid}_spawn{i}", "name": f"spawn{i}", "position": sp})
            parent["children"].append({"id": f"{wid}_wp{i}", "name": f"wp{i}", "position": wp})
            if len(wave_enemies) > len(parent["children"]):  # the gunship's second listing
                parent["children"].append({"id": f"{wid}_wp{i}Gunner", "name": f"wp{i}Gunner", "position": wp})
        record = {"name": f"wave {w + 1}", "currentType": kind, "indicatorPoint": f"#{wid}_point",
                  "waveEnemies": wave_enemies}
        if enemies:
            children.append(parent)
            record["wayPointParent"] = f"#{wid}_waypoints"
        if kind in OBJECTIVE:
            stem, template = OBJECTIVE[kind]
            oid = f"{wid}_{stem}"
            comps = None
            if kind == H:
                target = spot(objective)
                children.append({"id": f"{oid}Target", "name": "hostage target", "position": target})
                comps = [{"type": "HostageRescue", "targetPoint": f"#{oid}Target"}]
            if kind == E:
                routes = []
                for k, p in enumerate(objective):
                    children.append({"id": f"{oid}_route{k}", "name": f"route{k}", "position": spot(p)})
                    routes.append({"name": f"leg {k + 1}", "movementType": "Run", "target": f"#{oid}_route{k}"})
                heli = f"{wid}_helicopter"
                children.append({"id": f"{heli}Target", "name": "helicopter target", "position": list(ESCAPE_SKY)})
                # Parked on the helipad beside the route's end, where the gangster boards it.
                children.append(instance(heli, "escape helicopter", "missions/EscapeHelicopter",
                                         c.point(*HELIPAD), active=True,
                                         components=[{"type": "HelicopterRemoter", "target": f"#{heli}Target"}]))
                comps = [{"type": "EnemyEscape", "routes": routes}]
                if have("missions/EscapeHelicopter"):
                    comps[0]["helicopter"] = f"#{heli}/HelicopterRemoter"
            children.append(instance(oid, stem, template, m, components=comps))
            woken.append({"wave": w, "objects": [f"#{oid}"]})
        records.append(record)
        prev = (m[0], m[2])
    return records, children, woken
