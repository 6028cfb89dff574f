"""The city around the depot yard, for make_gameplay_scene.py: the districts built from the level kit
(data/templates/kit) and the props, and the hand-laid assault missions 2 to 5 that play in them.

Every piece placed here leaves its footprint, and every mission point is pushed to the nearest spot at
least CLEARANCE metres clear of every footprint, so a spawn or waypoint never ends up inside a wall.
The depot yard (mission 1) and the west street's markings are hand-made scene content and stay as they are.
"""
import math
import os

TEMPLATES = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                         "data", "templates")

CLEARANCE = 0.9
# Half extents and centre offset (local x, z) of each template's footprint.
FOOT = {
    "kit/Shop": (5.2, 6.7, 0, -2.5), "kit/ShopConcrete": (5.2, 6.7, 0, -2.5),
    "kit/Building": (10.3, 6.3, 0, 0), "kit/ContainerRust": (3.05, 1.25, 0, 0),
    "kit/ContainerBlue": (3.05, 1.25, 0, 0), "kit/ContainerGreen": (3.05, 1.25, 0, 0),
    "kit/CoverLow": (1.2, 0.3, 0, 0), "kit/CoverHigh": (1.2, 0.25, 0, 0), "kit/Crate": (0.6, 0.6, 0, 0),
    "kit/CrateSmall": (0.4, 0.4, 0, 0), "kit/Barrel": (0.35, 0.35, 0, 0), "kit/BarrelBlue": (0.35, 0.35, 0, 0),
    "kit/LampPost": (0.3, 0.3, 0, 0), "kit/Bollard": (0.15, 0.15, 0, 0), "kit/Platform": (4.0, 3.0, 0, 0),
    "kit/Stairs": (1.1, 2.5, 0, 0), "kit/Pallet": (0.6, 0.5, 0, 0), "kit/Hut": (1.8, 1.8, 0, 0),
    "props/WreckableCar": (1.0, 2.2, 0, 0), "props/ExplosiveBarrel": (0.35, 0.35, 0, 0),
    "props/BreakableCrate": (0.6, 0.6, 0, 0),
    "kit/WallBrick": (2.0, 0.15, 0, 0), "kit/WallConcrete": (2.0, 0.15, 0, 0), "kit/MarketStall": (1.5, 1.0, 0, 0),
    "kit/QuayEdge": (2.0, 0.25, 0, 0), "kit/Ramp": (1.5, 4.0, 0, 0),
}
# The depot yard's hand-placed pieces the missions here come near (x, z, half x, half z).
FIXED = [(23.8, 16.1, 6.3, 10.3), (-23.8, -3.9, 6.3, 10.3), (0, -21, 10.3, 6.3)]


class City:
    def __init__(self):
        self.pieces, self.props, self.feet = [], [], list(FIXED)
        self.raised = []  # (x, z, half x, half z, top) of the pavements and paved floors
        self.count = {}

    def _id(self, stem):
        self.count[stem] = self.count.get(stem, 0) + 1
        return f"{stem}{self.count[stem]}"

    def put(self, template, x, z, yaw=0, y=0.0, scale=None, stem=None, prop=False):
        stem = stem or template.split("/")[1][0].lower() + template.split("/")[1][1:]
        entry = {"id": self._id("city" + stem[0].upper() + stem[1:]), "template": template,
                 "position": [round(x, 2), y, round(z, 2)]}
        if yaw:
            entry["rotation"] = [0, yaw, 0]
        if scale:
            entry["scale"] = scale
        (self.props if prop else self.pieces).append(entry)
        if template in ("kit/Pavement", "kit/FloorConcrete", "kit/Helipad"):
            half = {"kit/Pavement": 1.0, "kit/FloorConcrete": 2.0, "kit/Helipad": 6.0}[template]
            hx, hz = half * (scale or [1, 1, 1])[0], half * (scale or [1, 1, 1])[2]
            top = y + (0.2 if template == "kit/Helipad" else 0.0)
            self.raised.append((x, z, hx, hz, top) if yaw % 180 == 0 else (x, z, hz, hx, top))
        if template in FOOT:
            hx, hz, ox, oz = FOOT[template]
            if scale:
                hx, hz, ox, oz = hx * scale[0], hz * scale[2], ox * scale[0], oz * scale[2]
            a = math.radians(yaw)
            c, s = math.cos(a), math.sin(a)
            # A yaw turns local (x, z) to (x c + z s, -x s + z c).
            cx, cz = x + ox * c + oz * s, z - ox * s + oz * c
            ex, ez = abs(hx * c) + abs(hz * s), abs(hx * s) + abs(hz * c)
            self.feet.append((cx, cz, ex, ez))
        return entry

    def block(self, x, z, hx, hz):
        """A footprint of its own, for the parts of a piece that stand apart (a crane's legs)."""
        self.feet.append((x, z, hx, hz))

    def clear(self, x, z):
        return all(abs(x - cx) > ex + CLEARANCE or abs(z - cz) > ez + CLEARANCE for cx, cz, ex, ez in self.feet)

    def height(self, x, z):
        """The top of the ground at (x, z): a pavement's, or the asphalt's at 0."""
        tops = [t for cx, cz, ex, ez, t in self.raised if abs(x - cx) <= ex + 0.3 and abs(z - cz) <= ez + 0.3]
        return max(tops, default=0.0)

    def point(self, x, z):
        """The nearest free spot as a position on the ground there."""
        px, pz = self.free(x, z)
        return [px, self.height(px, pz), pz]

    def free(self, x, z):
        """The nearest spot to (x, z), on a 0.5 m spiral, clear of every footprint."""
        for r in range(0, 40):
            for k in range(max(1, 8 * r)):
                a = 2 * math.pi * k / max(1, 8 * r)
                px, pz = x + 0.5 * r * math.cos(a), z + 0.5 * r * math.sin(a)
                if self.clear(px, pz):
                    return round(px, 2), round(pz, 2)
        raise ValueError(f"no free ground near ({x}, {z})")


def ground(c):
    # The yard's own slab covers x -40..30, z -30..130; these add the west, south and east of the city.
    c.put("kit/FloorAsphalt", -75, 25, scale=[7, 1, 21], stem="ground")
    c.put("kit/FloorAsphalt", -5, -55, scale=[7, 1, 5], stem="ground")
    c.put("kit/FloorAsphalt", 65, 25, scale=[7, 1, 21], stem="ground")


def west_street(c):
    # The west pavement and kerb of the street the yard lies on (its markings run along x = -35).
    for z in range(-25, 130, 10):
        c.put("kit/Pavement", -41, z, y=0.15, scale=[2, 1, 5], stem="westPavement")
        c.put("kit/Kerb", -39.15, z, yaw=90, y=0.15, scale=[5, 1, 1], stem="westKerb")
    for z in (-20, 0, 40, 60, 80, 100, 120):
        c.put("kit/LampPost", -39.8, z, yaw=90, y=0.15, stem="westLamp")
    for z, yaw in ((-12, 0), (18, 180), (66, 0), (96, 3)):
        c.put("props/WreckableCar", -37.2, z, yaw=yaw, stem="westCar", prop=True)


def downtown(c):
    # The main street along x, south of the depot: a road with markings, pavements and kerbs both
    # sides, shops facing it, cars parked along it.
    for x in range(-107, 100, 6):
        if not -40 < x < -30:
            c.put("kit/RoadLine", x, -45, y=0.0, stem="downtownLine")
    for x in range(-105, 100, 10):
        if not -40 < x < -30:
            c.put("kit/Pavement", x, -39, y=0.15, scale=[5, 1, 2], stem="downtownPavementN")
            c.put("kit/Kerb", x, -40.85, y=0.15, scale=[5, 1, 1], stem="downtownKerbN")
        c.put("kit/Pavement", x, -51, y=0.15, scale=[5, 1, 2], stem="downtownPavementS")
        c.put("kit/Kerb", x, -49.15, y=0.15, scale=[5, 1, 1], stem="downtownKerbS")
    for i, x in enumerate((-70, -58, 24, 36, 48, 60)):
        c.put("kit/Shop" if i % 2 else "kit/ShopConcrete", x, -33, yaw=180, stem="downtownShop")
    # The south row: shops 4 m apart, the gaps between them are the alleys to the back lane.
    for i, x in enumerate(range(-84, 70, 14)):
        c.put("kit/ShopConcrete" if i % 3 == 1 else "kit/Shop", x, -59, stem="alleyShop")
    for x in (-90, -60, -30, 0, 30, 60, 90):
        c.put("kit/LampPost", x + 3, -51.9, stem="downtownLamp", y=0.15)
        c.put("kit/LampPost", x - 3, -38.1, yaw=180, stem="downtownLamp", y=0.15)
    for x, z, yaw in ((-52, -47.4, 90), (-16, -42.6, -90), (6, -47.4, 92), (31, -42.6, -88),
                      (52, -47.4, 90), (-88, -42.6, -90)):
        c.put("props/WreckableCar", x, z, yaw=yaw, stem="downtownCar", prop=True)
    for x, z, yaw in ((-8, -44.0, 0), (16, -46.0, 10), (40, -44.5, -6), (-26, -46.2, 4)):
        c.put("kit/CoverLow", x, z, yaw=yaw, stem="downtownBarrier")
    for x, z in ((-4, -39.5), (20, -51.5), (44, -39.4)):
        c.put("props/ExplosiveBarrel", x, z, y=0.15, stem="downtownBarrel", prop=True)
        c.put("kit/BarrelBlue", x + 0.8, z + 0.3, y=0.15, stem="downtownBarrel")


def alleys(c):
    # The back lane behind the south row and the clutter of its alleys.
    for x, z, yaw in ((-77, -61, 90), (-49, -62, 90), (-21, -60, 90), (7, -61, 90), (35, -62, 90)):
        c.put("kit/CoverLow", x, z, yaw=yaw, stem="alleyCover")
    for x, z in ((-63, -58), (-35, -57.5), (21, -58.5), (49, -57.8)):
        c.put("kit/Crate", x, z, yaw=8, stem="alleyCrate")
        c.put("kit/CrateSmall", x + 0.2, z - 1.1, yaw=-12, stem="alleyCrate")
    for x in (-80, -52, -24, 4, 32, 60):
        c.put("kit/CoverHigh", x, -73, yaw=0, stem="laneCover")
        c.put("props/BreakableCrate", x + 4, -74, yaw=14, stem="laneCrate", prop=True)
        c.put("kit/ContainerGreen" if x % 3 else "kit/ContainerRust", x + 7, -77.5, yaw=0, stem="laneContainer")
    for x in (-66, -10, 46):
        c.put("props/ExplosiveBarrel", x, -71.5, stem="laneBarrel", prop=True)
        c.put("kit/Barrel", x + 0.7, -71.2, stem="laneBarrel")
    for x in (-70, -14, 42):
        c.put("kit/LampPost", x, -79.4, stem="laneLamp")


def market(c):
    # The market square west of the west street: a paved square ringed by shops, stalls of low cover,
    # crates and pallets in rows.
    c.put("kit/FloorConcrete", -72, 25, y=0.03, scale=[10, 1, 10], stem="marketFloor")
    for z in (8, 22, 36, 50):
        c.put("kit/Shop" if z % 28 else "kit/ShopConcrete", -99, z, yaw=90, stem="marketShop")
    for x in (-86, -72, -58):
        c.put("kit/ShopConcrete" if x == -72 else "kit/Shop", x, 60, yaw=180, stem="marketShop")
        c.put("kit/Shop" if x == -72 else "kit/ShopConcrete", x, -7, stem="marketShop")
    for row, z in enumerate((13, 21, 29, 37)):
        for col, x in enumerate((-84, -74, -64)):
            if (row + col) % 2:
                c.put("kit/CoverLow", x, z, yaw=0, stem="stall")
                c.put("kit/CrateSmall", x + 1.7, z + 0.1, yaw=20, stem="stallCrate")
            else:
                c.put("kit/Crate", x - 0.7, z, yaw=6, stem="stallCrate")
                c.put("kit/Pallet", x + 1.0, z + 0.2, yaw=-10, stem="stallPallet")
                c.put("props/BreakableCrate", x + 1.0, z + 0.2, y=0.15, stem="stallCrate", prop=True)
    for x, z in ((-54, 17), (-54, 33), (-90, 45)):
        c.put("kit/CoverHigh", x, z, yaw=90, stem="marketWall")
    for x, z in ((-52.5, 25.5), (-91, 14)):
        c.put("props/ExplosiveBarrel", x, z, stem="marketBarrel", prop=True)
        c.put("kit/Barrel", x + 0.7, z + 0.4, stem="marketBarrel")
    for x, z in ((-92, 5.5), (-52, 5.5), (-92, 44.5), (-52, 44.5)):
        c.put("kit/LampPost", x, z, stem="marketLamp")
    c.put("props/WreckableCar", -66, 49, yaw=88, stem="marketCar", prop=True)


def warehouse_yard(c):
    # East of the depot: a freight yard of warehouses, stacked containers and a loading dock whose
    # deck is reached by stairs.
    c.put("kit/Building", 66, 52, stem="freightHall")
    c.put("kit/Building", 88, 10, yaw=90, stem="freightHall")
    c.put("kit/Platform", 62, 40, stem="dock")
    c.put("kit/Stairs", 62, 34.5, stem="dockStairs")
    c.put("kit/Platform", 46, -4, stem="dock")
    c.put("kit/Stairs", 46, -9.5, stem="dockStairs")
    for x, z, yaw, stack in ((44, 30, 0, True), (52, 16, 90, False), (72, 24, 0, True), (62, 4, 0, False),
                             (78, -12, 90, True), (40, 48, 90, False), (86, 36, 0, False)):
        c.put("kit/ContainerBlue" if x % 3 == 0 else "kit/ContainerRust", x, z, yaw=yaw, stem="freightContainer")
        if stack:
            c.put("kit/ContainerGreen", x, z, yaw=yaw + 2, y=2.6, stem="freightContainer")
    for x, z, yaw in ((40, 6, 0), (48, 22, 0), (58, 12, 90), (66, 18, 0), (56, 28, 0), (78, 30, 90),
                      (70, 34, 0), (82, 44, 0), (38, 36, 0), (52, 40, 90)):
        c.put("kit/CoverLow", x, z, yaw=yaw, stem="freightCover")
    for x, z, yaw in ((44, 12, 0), (62, 24, 0), (74, 14, 90), (50, 34, 0), (84, 26, 0)):
        c.put("kit/CoverHigh", x, z, yaw=yaw, stem="freightCover")
    for x, z in ((55, 8), (68, 30), (80, 20), (47, 44)):
        c.put("props/ExplosiveBarrel", x, z, stem="freightBarrel", prop=True)
        c.put("kit/Barrel", x + 0.7, z + 0.3, stem="freightBarrel")
        c.put("kit/BarrelBlue", x + 0.2, z + 0.9, stem="freightBarrel")
    for x, z in ((58, 20), (76, 38), (42, 18)):
        c.put("kit/Crate", x, z, yaw=10, stem="freightCrate")
        c.put("props/BreakableCrate", x + 1.4, z + 0.2, yaw=-8, stem="freightCrate", prop=True)
    for x, z in ((36, -18), (36, 20), (36, 58), (94, 58), (94, -18)):
        c.put("kit/LampPost", x, z, stem="freightLamp")
    c.put("props/WreckableCar", 70, -8, yaw=30, stem="freightCar", prop=True)
    c.put("props/WreckableCar", 92, 30, yaw=-80, stem="freightCar", prop=True)


# Assault missions 2 to 5: (start x, z, yaw), waves of (marker x, z, enemies as (spawn x, z)),
# the rescue vehicle's start and end. Enemies wait at their spawn's waypoint, a few metres towards the start.
LAID_OUT = {
    2: {"note": "the market square, from the west street", "start": (-42, 25, -90),
        "waves": [((-62, 25), [(-70, 17), (-66, 33), (-80, 25), (-86, 33)]),
                  ((-86, 25), [(-94, 17), (-94, 41), (-80, 41), (-70, 45)])],
        "vehicle": ((-35, -20), (-35, 20))},
    3: {"note": "down the main street eastwards", "start": (-28, -51, 90),
        "waves": [((-8, -46), [(2, -44), (10, -48), (12, -39.5), (-2, -51.5)]),
                  ((20, -46), [(28, -44), (36, -48), (34, -51.5), (42, -44), (30, -39.5)]),
                  ((44, -46), [(52, -43), (58, -48), (64, -51.5), (60, -44)])],
        "vehicle": ((-100, -45), (40, -45))},
    4: {"note": "through the alleys to the back lane", "start": (-77, -52, 180),
        "waves": [((-77, -66), [(-77, -69), (-63, -69), (-70, -71), (-84, -71), (-56, -71)]),
                  ((-49, -72), [(-49, -69), (-42, -71), (-35, -69), (-30, -71), (-56, -75), (-44, -76)]),
                  ((-21, -72), [(-21, -69), (-14, -71), (-7, -69), (0, -71), (-28, -76), (-12, -76)])],
        "vehicle": ((-100, -45), (-21, -47))},
    5: {"note": "the freight yard east of the depot", "start": (34, -14, 30),
        "waves": [((46, 10), [(42, 10), (50, 6), (54, 12), (46, 16), (40, 2), (56, 0), (36, 12)]),
                  ((62, 20), [(60, 16), (64, 14), (70, 20), (68, 27), (56, 24), (76, 16), (80, 10), (60, 30)]),
                  ((76, 40), [(72, 37), (80, 40), (84, 48), (88, 40), (78, 48), (70, 30), (88, 22), (92, 46),
                              (82, 32), (90, 52)])],
        "vehicle": ((36, 70), (52, 56))},
}


def laid_out_mission(c, number, layout):
    """The points of one hand-laid assault mission and its wave records (all Simple)."""
    mid = f"mission{number:02d}"
    sx, sz, syaw = layout["start"]
    start = c.point(sx, sz)
    sx, sz = start[0], start[2]
    (vsx, vsz), (vex, vez) = layout["vehicle"]
    children = [{"id": f"{mid}_start", "name": "start", "position": start, "rotation": [0, syaw, 0]},
                {"id": f"{mid}_vehicleStart", "name": "vehicleStart", "position": c.point(vsx, vsz)},
                {"id": f"{mid}_vehicleEnd", "name": "vehicleEnd", "position": c.point(vex, vez)}]
    waves = []
    prev = (sx, sz)
    for w, ((px, pz), enemies) in enumerate(layout["waves"]):
        wid = f"{mid}_w{w}"
        marker = c.point(px, pz)
        px, pz = marker[0], marker[2]
        children.append({"id": f"{wid}_point", "name": "point", "position": marker})
        parent = {"id": f"{wid}_waypoints", "name": "waypoints", "position": [px, 0, pz], "children": []}
        records = []
        for i, (ex, ez) in enumerate(enemies):
            spawn = c.point(ex, ez)
            ex, ez = spawn[0], spawn[2]
            children.append({"id": f"{wid}_spawn{i}", "name": f"spawn{i}", "position": spawn})
            # The waypoint: three metres from the spawn towards where the commando comes from.
            dx, dz = prev[0] - ex, prev[1] - ez
            d = math.hypot(dx, dz) or 1.0
            wx, wz = c.free(ex + 3 * dx / d, ez + 3 * dz / d)
            parent["children"].append({"id": f"{wid}_wp{i}", "name": f"wp{i}",
                                       "position": [round(wx - px, 2), c.height(wx, wz), round(wz - pz, 2)]})
            records.append({"name": f"enemy{i}", "spawnPoint": f"#{wid}_spawn{i}", "enemyPrefab": "Enemy"})
        children.append(parent)
        waves.append({"name": f"wave {w + 1}", "currentType": "Simple", "indicatorPoint": f"#{wid}_point",
                      "wayPointParent": f"#{wid}_waypoints", "waveEnemies": records})
        prev = (px, pz)
    return waves, children


def roof(sx, sz, yaw, lx=0.0, lz=1.0, top=3.0):
    """A point on the roof of a kit shop placed at (sx, sz) turned by yaw: (lx, lz) in the shop's frame."""
    a = math.radians(yaw)
    c, s = math.cos(a), math.sin(a)
    return (round(sx + lx * c + lz * s, 2), top, round(sz - lx * s + lz * c, 2))


def market_stalls(c):
    # Awning stalls in the free bands at the market's north and south ends, facing into the square.
    for x in (-88, -82.5, -77, -59, -54):
        c.put("kit/MarketStall", x, 52, yaw=180, y=0.03, stem="marketStall")
    for x in (-84, -78.5, -62, -56.5):
        c.put("kit/MarketStall", x, 2.5, yaw=0, y=0.03, stem="marketStall")
    c.put("kit/CrateSmall", -73.5, 52.5, yaw=15, y=0.03, stem="stallCrate")
    c.put("kit/Pallet", -62.8, 1.8, yaw=5, y=0.03, stem="stallPallet")


AVENUE_Z = 74


def avenue(c):
    # The avenue along x north of the market and the depot: the bank, the rooftops and the docks face it.
    for x in range(-107, 98, 6):
        c.put("kit/RoadLine", x, AVENUE_Z, stem="avenueLine")
    for x in range(-105, 100, 10):
        c.put("kit/Pavement", x, AVENUE_Z + 6, y=0.15, scale=[5, 1, 2], stem="avenuePavementN")
        c.put("kit/Kerb", x, AVENUE_Z + 4.15, y=0.15, scale=[5, 1, 1], stem="avenueKerbN")
        if not -100 < x < -45 and x != 35:  # the market's north shops; the side road to the freight yard
            c.put("kit/Pavement", x, AVENUE_Z - 6, y=0.15, scale=[5, 1, 2], stem="avenuePavementS")
            c.put("kit/Kerb", x, AVENUE_Z - 4.15, y=0.15, scale=[5, 1, 1], stem="avenueKerbS")
    for x in (-100, -40, 10, 60, 95):
        c.put("kit/LampPost", x, AVENUE_Z + 7.2, yaw=180, y=0.15, stem="avenueLamp")
    for x in (-30, 35, 85):
        c.put("kit/LampPost", x, AVENUE_Z - 7.2, y=0.15, stem="avenueLamp")
    for x, z, yaw in ((-96, 76.6, 90), (-58, 71.4, -88), (-20, 76.6, 92), (14, 71.4, 90), (52, 76.6, -90),
                      (88, 71.4, 86)):
        c.put("props/WreckableCar", x, z, yaw=yaw, stem="avenueCar", prop=True)
    for x, z, yaw in ((-66, 75, 8), (-44, 72.5, -10), (-6, 74.5, 4), (26, 73, -6), (70, 75.5, 12)):
        c.put("kit/CoverLow", x, z, yaw=yaw, stem="avenueBarrier")
    for x, z in ((-50, 80.5), (0, 67.5), (44, 80.5)):
        c.put("props/ExplosiveBarrel", x, z, y=0.15, stem="avenueBarrel", prop=True)
        c.put("kit/Barrel", x + 0.7, z + 0.3, y=0.15, stem="avenueBarrel")


def bank(c):
    # The bank north of the avenue: a walled hall (x -92..-68, z 92..108) entered by an 8 m front opening
    # and a side door on the west, tellers' counters inside, the vault in its north-east corner behind a
    # 4 m opening, and the back office behind a locked door. The back alley runs behind it.
    c.put("kit/FloorConcrete", -80, 100, y=0.03, scale=[6, 1, 4], stem="bankFloor")
    for x in (-90, -86, -74, -70):
        c.put("kit/WallConcrete", x, 92, stem="bankWall")
    for x in (-90, -86, -82, -78, -74, -70):
        c.put("kit/WallConcrete", x, 108, yaw=180, stem="bankWall")
    for z in (94, 102, 106):
        c.put("kit/WallConcrete", -92, z, yaw=90, stem="bankWall")
    for z in (94, 98, 102, 106):
        c.put("kit/WallConcrete", -68, z, yaw=-90, stem="bankWall")
    # The vault: walls along z = 100 (its door opening at x -76..-72) and x = -76.
    c.put("kit/WallConcrete", -70, 100, stem="vaultWall")
    for z in (102, 106):
        c.put("kit/WallConcrete", -76, z, yaw=90, stem="vaultWall")
    c.put("kit/CrateSmall", -69.5, 106.6, yaw=4, y=0.03, stem="vaultCrate")
    c.put("kit/CrateSmall", -70.4, 105.6, yaw=-8, y=0.03, stem="vaultCrate")
    c.put("kit/Crate", -73.6, 107, yaw=2, y=0.03, stem="vaultCrate")
    # The back office: walls along z = 102 (its locked door at x -88..-86) and x = -84.
    c.put("kit/WallConcrete", -90, 102, stem="officeWall")
    c.put("kit/WallConcrete", -85, 102, scale=[0.5, 1, 1], stem="officeWall")
    if os.path.exists(os.path.join(TEMPLATES, "props/LockedDoor.json")):
        c.put("props/LockedDoor", -87, 102, stem="officeDoor", prop=True)
    c.put("kit/WallConcrete", -84, 104, yaw=90, stem="officeWall")
    c.put("kit/WallConcrete", -84, 107, yaw=90, scale=[0.5, 1, 1], stem="officeWall")
    for x, z, yaw in ((-83, 97.5, 0), (-77.5, 97.5, 0), (-80, 103.5, 0)):
        c.put("kit/CoverLow", x, z, yaw=yaw, stem="bankCounter")
    c.put("kit/CoverHigh", -88.5, 96.5, yaw=90, stem="bankScreen")
    c.put("kit/Portico", -80, 90.6, stem="bankFront")
    for dx in (-5.5, -2, 2, 5.5):
        c.block(-80 + dx, 90.6, 0.35, 0.35)
    c.put("kit/Hut", -97, 88, yaw=90, stem="bankGuard")
    # The back alley: bins (containers), cover, a car, barrels; and two decks the gang keeps watch from.
    c.put("kit/ContainerGreen", -84, 117, stem="alleyBin")
    c.put("kit/ContainerRust", -70, 121, yaw=6, stem="alleyBin")
    for x, z, yaw in ((-94, 114, 90), (-76, 113, 0), (-62, 124, 0), (-90, 123, 10)):
        c.put("kit/CoverLow", x, z, yaw=yaw, stem="bankAlleyCover")
    c.put("props/WreckableCar", -100, 118, yaw=10, stem="bankCar", prop=True)
    for x, z in ((-78, 126), (-96, 110)):
        c.put("props/ExplosiveBarrel", x, z, stem="bankBarrel", prop=True)
        c.put("kit/BarrelBlue", x + 0.7, z + 0.3, stem="bankBarrel")
    c.put("kit/Platform", -104, 96, stem="bankDeck")
    c.put("kit/Stairs", -104, 90.5, stem="bankDeckStairs")
    c.put("kit/Platform", -58, 112, stem="bankDeck")
    c.put("kit/Stairs", -58, 106.5, stem="bankDeckStairs")
    for x, z in ((-64, 94), (-98, 126), (-64, 126)):
        c.put("kit/LampPost", x, z, stem="bankLamp")


ROW_A, ROW_B = 93, 117       # the rooftop street's shop rows: A faces north, B faces south
ROW_X = (-19.5, -6.5, 6.5, 19.5)
TOWER = (34, 108)            # the scaffold tower at the street's east end: its top deck's centre


def rooftops(c):
    # The rooftop street between the avenue and the back streets: two rows of shops whose roofs are
    # reached by the stairs behind them (and ladders on their sides), facing each other across a
    # street of parked cars and cover; at its east end a scaffold tower two decks high.
    for i, x in enumerate(ROW_X):
        c.put("kit/ShopConcrete" if i % 2 else "kit/Shop", x, ROW_A, stem="rooftopShop")
        c.put("kit/Shop" if i % 2 else "kit/ShopConcrete", x, ROW_B, yaw=180, stem="rooftopShop")
    for x in (-13, 13):
        c.put("kit/Ladder", x + 0.8, ROW_A - 4.25, yaw=180, stem="rooftopLadder")
        c.put("kit/Ladder", x - 0.8, ROW_B + 4.25, stem="rooftopLadder")
    for x in range(-28, 30, 6):
        c.put("kit/RoadLine", x, 105, stem="rooftopLine")
    for x, z, yaw in ((-14, 99.5, 90), (10, 110.5, -88), (22, 99.5, 94)):
        c.put("props/WreckableCar", x, z, yaw=yaw, stem="rooftopCar", prop=True)
    for x, z, yaw in ((-24, 104, 10), (-4, 106, -8), (2, 101, 0), (16, 107, 6), (-10, 110, 0), (26, 108, -12)):
        c.put("kit/CoverLow", x, z, yaw=yaw, stem="rooftopCover")
    for x, z in ((-20, 110.5), (8, 99.5)):
        c.put("kit/Crate", x, z, yaw=12, stem="rooftopCrate")
        c.put("props/BreakableCrate", x + 1.4, z + 0.2, yaw=-6, stem="rooftopCrate", prop=True)
    for x, z in ((-28, 98.5), (28, 111.5)):
        c.put("props/ExplosiveBarrel", x, z, stem="rooftopBarrel", prop=True)
        c.put("kit/Barrel", x + 0.7, z + 0.3, stem="rooftopBarrel")
    for x in (-26, 0, 26):
        c.put("kit/LampPost", x, 98.2, stem="rooftopLamp")
    tx, tz = TOWER
    c.put("kit/Platform", tx, tz, stem="tower")
    c.put("kit/Platform", tx, tz, y=3.0, stem="tower")
    c.put("kit/Platform", tx, tz - 6, stem="tower")
    c.put("kit/Stairs", tx + 2.5, tz - 5.5, y=3.0, stem="towerStairs")
    c.put("kit/Stairs", tx - 2.5, tz - 11.5, stem="towerStairs")
    c.put("kit/Ladder", tx + 4.25, tz - 1, yaw=-90, stem="towerLadder")


HELIPAD = (90, 121)
DOCK_DECK = (86, 96)         # the loading deck on the east quay
QUAY_DECK = (66, 120)        # the deck by the cranes


def docks(c):
    # The docks north-east: a concrete quay along the water (north and east edges), container stacks in
    # rows with aisles, two gantry cranes on the north quay, two decks reached by stairs and the helipad
    # at the end of the quay, where the gang's helicopter waits.
    c.put("kit/FloorConcrete", 68, 107, y=0.03, scale=[15, 1, 11], stem="quayFloor")
    for x in range(42, 100, 4):
        c.put("kit/QuayEdge", x, 129.5, stem="quayEdge")
    for z in range(88, 129, 4):
        c.put("kit/QuayEdge", 99.5, z, yaw=90, stem="quayEdge")
    for x in (56, 76):
        c.put("kit/Crane", x, 126, stem="crane")
        c.block(x - 5, 126, 0.8, 0.8)
        c.block(x + 5, 126, 0.8, 0.8)
    c.put("kit/Helipad", HELIPAD[0], HELIPAD[1], stem="helipad")
    c.put("kit/Platform", DOCK_DECK[0], DOCK_DECK[1], stem="dockDeck")
    c.put("kit/Stairs", DOCK_DECK[0], DOCK_DECK[1] - 5.5, stem="dockDeckStairs")
    c.put("kit/Platform", QUAY_DECK[0], QUAY_DECK[1], stem="quayDeck")
    c.put("kit/Stairs", QUAY_DECK[0] + 2, QUAY_DECK[1] - 5.5, stem="quayDeckStairs")
    colours = ("kit/ContainerBlue", "kit/ContainerRust", "kit/ContainerGreen")
    for i, (x, z, yaw, stack) in enumerate(((46, 91, 0, True), (55, 91, 0, False), (68, 91, 2, True),
                                            (44, 100, 90, False), (58, 101, 0, True), (71, 100, 0, False),
                                            (80, 103, 90, False), (48, 111, 0, True), (56, 113, 0, False),
                                            (78, 112, 0, True))):
        c.put(colours[i % 3], x, z, yaw=yaw, y=0.03, stem="dockContainer")
        if stack:
            c.put(colours[(i + 1) % 3], x, z, yaw=yaw + 3, y=2.63, stem="dockContainer")
    for x, z, yaw in ((52, 96, 0), (64, 96, 0), (76, 96, 90), (50, 106, 90), (64, 107, 0), (86, 108, 0),
                      (72, 117, 0), (44, 121, 0), (84, 116, 90), (92, 104, 0)):
        c.put("kit/CoverLow", x, z, yaw=yaw, y=0.03, stem="dockCover")
    for x, z, yaw in ((60, 106, 90), (88, 90, 0), (52, 118, 0)):
        c.put("kit/CoverHigh", x, z, yaw=yaw, y=0.03, stem="dockCover")
    for x, z in ((62, 94), (74, 108), (46, 116), (94, 112)):
        c.put("kit/Crate", x, z, yaw=8, y=0.03, stem="dockCrate")
        c.put("kit/Pallet", x + 1.3, z - 0.4, yaw=-4, y=0.03, stem="dockPallet")
        c.put("props/BreakableCrate", x + 1.3, z - 0.4, y=0.18, stem="dockCrate", prop=True)
    for x, z in ((66, 86.5), (82, 118), (40, 106)):
        c.put("props/ExplosiveBarrel", x, z, y=0.03, stem="dockBarrel", prop=True)
        c.put("kit/Barrel", x + 0.7, z + 0.3, y=0.03, stem="dockBarrel")
        c.put("kit/BarrelBlue", x + 0.2, z + 0.9, y=0.03, stem="dockBarrel")
    for x, z in ((40, 88), (62, 127), (96, 86), (82, 127)):
        c.put("kit/LampPost", x, z, y=0.03, stem="dockLamp")
    c.put("props/WreckableCar", 92, 96, yaw=10, stem="dockCar", prop=True)


def build():
    c = City()
    ground(c)
    west_street(c)
    downtown(c)
    alleys(c)
    market(c)
    warehouse_yard(c)
    market_stalls(c)
    avenue(c)
    bank(c)
    rooftops(c)
    docks(c)
    return c
