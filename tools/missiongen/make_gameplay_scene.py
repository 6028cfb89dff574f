#!/usr/bin/env python3
"""Writes the mission handlers of data/scenes/Gameplay.json: one per running mission number (20
assault missions, then 10 sniper missions), and the controller's list of them; and the city around the
depot yard (the district's "city" child and the scene's "cityProps", from city_layout.py). The rest of
the scene (HUD, player, camera rig, the depot yard, ...) is scene content edited by hand: an existing
file keeps it, and only a missing file is written whole from the first layout below.

The waves here are the campaign's running order and difficulty. Assault missions 2 to 5 are laid out
in their own parts of the city (city_layout.LAID_OUT), assault missions 6 to 20 and the sniper campaign
in the bank, the market, the docks and on the rooftops (city_missions.MISSIONS), with the objective
objects their waves wake (a WaveObjects beside the handler); the tutorial's points sit on a line along
+Z from the depot yard's start. Run from the repository root:
    python3 tools/missiongen/make_gameplay_scene.py
"""
import json
import os
import sys

import city_layout
import city_missions

S, BP, BD, H, E, SN, R, DH = "Simple", "BombPlant", "BombDefuse", "Hostage", "Escape", "Sniper", "RPG", "DestroyHeli"

# (wave type, enemy count). Objectives that end the mission themselves (hostage, defusing, escape,
# helicopter) come last; bomb planting moves on to the next wave and so sits in the middle.
# Missions 2 to 5 take their waves from city_layout.LAID_OUT (8, 13, 17 and 25 enemies).
ASSAULT = [
    [(S, 3), (S, 3)],
    [(S, 4), (S, 4)],
    [(S, 4), (S, 5), (S, 4)],
    [(S, 5), (S, 6), (S, 6)],
    [(S, 7), (S, 8), (S, 10)],
    [(S, 3), (BP, 0), (S, 4)],
    [(S, 4), (SN, 1), (S, 3)],
    [(S, 4), (S, 4), (BD, 0)],
    [(S, 4), (R, 1), (S, 4)],
    [(S, 4), (BP, 0), (S, 4), (H, 0)],
    [(S, 5), (SN, 2), (S, 4)],
    [(S, 4), (S, 5), (R, 1), (S, 4)],
    [(S, 5), (BP, 0), (S, 5), (BD, 0)],
    [(S, 5), (SN, 2), (S, 5), (H, 0)],
    [(S, 5), (R, 2), (S, 5), (BP, 0), (S, 5)],
    [(S, 6), (SN, 2), (S, 5), (E, 0)],
    [(S, 6), (BP, 0), (S, 6), (R, 2), (S, 5)],
    [(S, 6), (SN, 3), (S, 6), (H, 0)],
    [(S, 7), (R, 2), (S, 6), (BP, 0), (S, 6)],
    [(S, 7), (SN, 3), (S, 7), (R, 2), (DH, 1)],
]
SNIPER = [
    [(SN, 1), (S, 2)],
    [(SN, 2), (S, 2)],
    [(SN, 2), (S, 3)],
    [(SN, 2), (R, 1), (S, 3)],
    [(SN, 3), (S, 3), (H, 0)],
    [(SN, 3), (R, 1), (S, 3)],
    [(SN, 3), (BP, 0), (SN, 2)],
    [(SN, 3), (R, 2), (S, 4)],
    [(SN, 4), (S, 4), (R, 2)],
    [(SN, 4), (R, 2), (S, 4), (DH, 1)],
]
LAST_WAVE_RESCUE = {12, 18}  # running numbers whose vehicle sets off as the last wave starts
WAVE_SPACING = 20.0          # metres between target points
PLACED = {SN: "sniper", R: "rocket", DH: "helicopter"}


def wave_objects(mission_id, w, wave_type, count):
    """The points of one wave, as children of the mission object, and its wave record."""
    wid = f"{mission_id}_w{w}"
    z = WAVE_SPACING * (w + 1)
    children = [{"id": f"{wid}_point", "name": "point", "position": [0, 0, z]}]
    waypoints = {"id": f"{wid}_waypoints", "name": "waypoints", "position": [0, 0, z], "children": []}
    enemies = []
    for i in range(count):
        x = 4.0 * (i - (count - 1) / 2.0)
        waypoints["children"].append({"id": f"{wid}_wp{i}", "name": f"wp{i}", "position": [x, 0, 6]})
        spawn = {"id": f"{wid}_spawn{i}", "name": f"spawn{i}", "position": [x, 0, z + 8]}
        children.append(spawn)
        enemy = {"name": f"enemy{i}", "spawnPoint": f"#{wid}_spawn{i}"}
        if wave_type == S:
            enemy["enemyPrefab"] = "Enemy"
        else:
            placed_id = f"{wid}_{PLACED[wave_type]}{i}"
            height = 12 if wave_type == DH else 4
            children.append({"id": placed_id, "name": f"{PLACED[wave_type]}{i}", "active": False, "tag": "Enemy",
                             "layer": 9, "position": [x, height, z + 12],
                             "components": [{"type": "TDKAI_Brain"}]})
            enemy["enemyObject"] = f"#{placed_id}"
        enemies.append(enemy)
    if count:
        children.append(waypoints)
    wave = {"name": f"wave {w + 1}", "currentType": wave_type, "indicatorPoint": f"#{wid}_point",
            "waveEnemies": enemies}
    if count:
        wave["wayPointParent"] = f"#{wid}_waypoints"
    return wave, children


def mission_object(number, waves, sniper, city=None):
    mid = f"mission{number:02d}"
    campaign_no = number - 20 if sniper else number
    if not sniper and number in city_layout.LAID_OUT:
        layout = city_layout.LAID_OUT[number]
        records, children = city_layout.laid_out_mission(city, number, layout)
        assert [(r["currentType"], len(r["waveEnemies"])) for r in records] == waves, mid
        return {"id": mid, "name": f"Assault {campaign_no}", "note": f"Laid out in {layout['note']}.",
                "active": False, "components": [handler_of(mid, number, sniper, records)], "children": children}
    if number in city_missions.MISSIONS:
        layout = city_missions.MISSIONS[number]
        records, children, woken = city_missions.lay_out(city, number, layout)
        assert [(r["currentType"], len(r["waveEnemies"])) for r in records] == [
            (t, 2 if t == DH and city_missions.have("enemies/GangsterHeli") else n) for t, n in waves], mid
        components = [handler_of(mid, number, sniper, records)]
        if woken:
            components.append({"type": "WaveObjects", "entries": woken})
        return {"id": mid, "name": f"{'Sniper' if sniper else 'Assault'} {campaign_no}",
                "note": f"Laid out in {layout['note']}.", "active": False, "components": components,
                "children": children}
    last_z = WAVE_SPACING * (len(waves) + 1)
    children = [
        {"id": f"{mid}_start", "name": "start"},
        {"id": f"{mid}_vehicleStart", "name": "vehicleStart", "position": [-30, 0, last_z]},
        {"id": f"{mid}_vehicleEnd", "name": "vehicleEnd", "position": [0, 0, last_z - 4]},
    ]
    records = []
    for w, (wave_type, count) in enumerate(waves):
        record, objects = wave_objects(mid, w, wave_type, count)
        records.append(record)
        children.extend(objects)
    return {"id": mid, "name": f"{'Sniper' if sniper else 'Assault'} {campaign_no}", "active": False,
            "components": [handler_of(mid, number, sniper, records)], "children": children}


def handler_of(mid, number, sniper, records):
    handler = {
        "type": "MissionHandler",
        "indicator": "#marker",
        "playerStartTransform": f"#{mid}_start",
        # Sniper missions show where to go from the start; not in the tutorial, where reaching the
        # marker starts the next wave.
        "startIndicator": sniper and number != 21,
        "rescueVehicle": "#rescueVehicle/MissionRescueVehicle",
        "vehicleStartPoint": f"#{mid}_vehicleStart",
        "vehicleCompletePoint": f"#{mid}_vehicleEnd",
        "OnLastWaveRescue": number in LAST_WAVE_RESCUE,
        "waves": records,
    }
    return handler


def scene(city):
    missions = [mission_object(i + 1, w, False, city) for i, w in enumerate(ASSAULT)]
    missions += [mission_object(21 + i, w, True, city) for i, w in enumerate(SNIPER)]
    return {"objects": [
        {"id": "gameState", "name": "Game State", "components": [{"type": "Generic"}]},
        {"id": "controller", "name": "Gameplay Controller", "components": [{
            "type": "GameController",
            "mainPlayer": "#player",
            "mainCamera": "#cameraRig",
            "goingToDie": "#revive/GoingToDie",
            "offScreenIndicator": "#offScreenIndicator/OffScreenIndicator",
            "missions": [f"#{m['id']}/MissionHandler" for m in missions],
            "gameBox": "#gameBox/GameBox",
        }]},
        {"id": "sound", "name": "Sound", "components": [{"type": "SoundController"}]},
        {"id": "hud", "name": "HUD", "components": [{"type": "GamePlayUI"}], "children": [
            {"id": "gameBox", "name": "Pop-up Box", "components": [{"type": "GameBox"}]},
            {"id": "revive", "name": "Revive Screen", "active": False, "components": [{"type": "GoingToDie"}]},
            {"id": "offScreenIndicator", "name": "Off-screen Indicator",
             "components": [{"type": "OffScreenIndicator"}]},
        ]},
        {"id": "tutorial", "name": "Tutorial", "components": [{
            "type": "GameTutorial",
            "steps": [{"name": "switch shoulder", "type": "Controls"}, {"name": "aim at an enemy", "type": "Aim"},
                      {"name": "clear the wave", "type": "Fire"}, {"name": "reach the marker", "type": "Next"}],
            "sniperSteps": [{"name": "zoom in", "type": "Zoom"}, {"name": "aim at the sniper", "type": "Aim"},
                            {"name": "take the shot", "type": "Fire"}],
        }]},
        {"id": "inventory", "name": "Inventory", "components": [{"type": "InventorySystem"}]},
        {"id": "player", "name": "Player", "tag": "Player", "layer": 8,
         "components": [{"type": "InputControl"}, {"type": "PlayerInventoryAction"}]},
        {"id": "cameraRig", "name": "Camera Rig", "children": [
            {"id": "camera", "name": "Camera", "position": [0, 1.6, -3]},
        ]},
        {"id": "marker", "name": "Target Marker", "active": False},
        {"id": "rescueVehicle", "name": "Rescue SUV", "active": False, "layer": 15,
         "components": [{"type": "MissionRescueVehicle"}]},
        {"id": "missions", "name": "Missions", "children": missions},
    ]}


# Mystery boxes along the laid-out missions' streets: (unique id, x, z, crate kind given). Each stands
# a few metres off a mission's start and gives one crate to open in the loot store.
MYSTERY_BOXES = [
    ("MysteryBox_Market", -38, 28, "Crate1"),
    ("MysteryBox_MainStreet", -24, -47, "Crate2"),
    ("MysteryBox_BackLane", -74, -56, "Crate3"),
    ("MysteryBox_FreightYard", 37, -10, "Crate4"),
]


def mystery_boxes(city):
    boxes = []
    for uid, x, z, crate in MYSTERY_BOXES:
        boxes.append({"id": uid, "name": uid, "template": "pickups/MysteryBox", "position": city.point(x, z),
                      "components": [{"type": "MysteryBox", "uniqueId": uid, "crateType": crate}]})
    return {"id": "mysteryBoxes", "name": "Mystery Boxes",
            "note": "Written by tools/missiongen (MYSTERY_BOXES in make_gameplay_scene.py).", "children": boxes}


def dump(value, indent=0):
    """JSON with objects spread over lines but short objects and lists of numbers kept on one."""
    pad = "  " * indent
    flat = json.dumps(value)
    if len(flat) + len(pad) <= 110 and not (isinstance(value, dict) and any(
            isinstance(v, list) and v and isinstance(v[0], dict) for v in value.values())):
        return flat
    if isinstance(value, dict):
        inner = [f'{pad}  {json.dumps(k)}: {dump(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(inner) + "\n" + pad + "}"
    if isinstance(value, list):
        inner = [pad + "  " + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(inner) + "\n" + pad + "]"
    return flat


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = os.path.join(root, "data", "scenes", "Gameplay.json")
    city = city_layout.build()
    fresh = scene(city)
    city_part = {"id": "city", "name": "City", "note": "Written by tools/missiongen: edit city_layout.py.",
                 "children": city.pieces}
    props = {"id": "cityProps", "name": "City Props",
             "note": "The city's barrels, crates and cars (written by tools/missiongen).", "children": city.props}
    if os.path.exists(out):
        with open(out, encoding="utf-8") as f:
            current = json.load(f)
        new_missions = next(o for o in fresh["objects"] if o.get("id") == "missions")
        new_list = next(o for o in fresh["objects"] if o.get("id") == "controller")["components"][0]["missions"]
        objects = current["objects"]
        objects[:] = [new_missions if o.get("id") == "missions" else o for o in objects]
        for o in objects:
            if o.get("id") == "controller":
                for c in o.get("components", []):
                    if c.get("type") == "GameController":
                        c["missions"] = new_list
            if o.get("id") == "district":
                o["children"] = [k for k in o["children"] if k.get("id") != "city"] + [city_part]
        objects[:] = [o for o in objects if o.get("id") not in ("cityProps", "mysteryBoxes")]
        at = next(i for i, o in enumerate(objects) if o.get("id") == "missions")
        objects.insert(at, props)
        objects.insert(at + 1, mystery_boxes(city))
        fresh = current
    text = dump(fresh) + "\n"
    json.loads(text)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"wrote {os.path.relpath(out, root)} ({len(text)} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
