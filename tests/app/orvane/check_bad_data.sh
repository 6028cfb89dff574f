#!/bin/sh
# `orvane --check-data` over a copy of the data folder with hostile and wrong files put in: the
# program must finish on its own (exit 1, not a signal) and name every one of them.
# Usage: check_bad_data.sh ORVANE DATA_DIR
set -u
orvane=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -R "$2" "$dir/data"
data=$dir/data

# 20,000 levels of nesting, in a controller and in a template.
python3 -c 'print("[" * 20000 + "]" * 20000)' > "$data/anim/Deep.json"
python3 -c 'print("{\"a\":" * 20000 + "0" + "}" * 20000)' > "$data/templates/Deep.json"
# Numbers no double holds.
printf '[1e100000]\n' > "$data/templates/Huge.json"
sed "1,3s/\"gravity\": 3/\"gravity\": -1e999/" "$2/input.json" > "$data/input.json"
# A float that a double holds but a float does not, in a scene object and in a component.
printf '{"objects": [{"id": "a", "position": [1e39, 0, 0]}]}\n' > "$data/scenes/Far.json"
# A wrong type in the game data, which the game would otherwise drop silently for its defaults.
sed 's/"soundsVolume": 1,/"soundsVolume": "loud",/' "$2/gamedata.json" > "$data/gamedata.json"
# A controller with two faults: both are reported, each at its place.
printf '{"name": "W", "layers": [{"name": "B", "weight": 2, "states": [{"name": "S", "clip": "wlak"}]}]}\n' \
    > "$data/anim/Wrong.json"
# A scene whose mission sends enemies where nobody can walk: a spawn point over a gap, a waypoint on
# an island, and a wave short of waypoints.
cp "$(dirname "$0")/../../game/missions/fixtures/BrokenMissionPoints.json" "$data/scenes/BrokenMissions.json"
# A cut-off file.
head -c 40 "$2/physics.json" > "$data/physics.json"

out=$(ORVANE_DATA=$data "$orvane" --check-data 2>&1)
code=$?
status=0
if [ "$code" -ne 1 ]; then
    echo "expected exit code 1, got $code"
    status=1
fi
for expected in \
    'data/anim/Deep.json: /: not valid JSON at line 1, column 257: arrays and objects nest more than 256 levels deep' \
    'data/templates/Deep.json: /: not valid JSON at line 1, column 1281: arrays and objects nest more than 256 levels deep' \
    'data/templates/Huge.json: /: not valid JSON at line 1, column 9: number overflow parsing' \
    'data/anim/Wrong.json: /layers/0/weight: expected a number in [0, 1], got 2' \
    'data/anim/Wrong.json: /layers/0/states/0/clip: expected the name of a known clip, got "wlak"' \
    'data/input.json: /: not valid JSON at line' \
    "number overflow parsing '-1e999'" \
    'data/scenes/Far.json: /objects/0/position: expected an array of 3 numbers' \
    'data/gamedata.json: /detail/soundsVolume: expected a number' \
    'data/physics.json: /: not valid JSON at line 3, column' \
    'data/scenes/BrokenMissions.json: /objects/2/children/3: mission "Broken", wave 1: the spawn point of enemy 2 at (20.00, 0.00, 0.00) is off the navigation mesh' \
    'data/scenes/BrokenMissions.json: /objects/2/children/4/children/1: mission "Broken", wave 1: waypoint 2 at (40.00, 0.00, 1.00) cannot be reached on foot' \
    'data/scenes/BrokenMissions.json: /objects/2/components/0/waves/1: mission "Broken", wave 2 has 3 enemies but only 1 waypoint' \
    ; do
    case $out in
        *"$expected"*) ;;
        *) echo "missing from the report: $expected"; status=1 ;;
    esac
done
if [ "$status" -ne 0 ]; then
    echo "--- the report was:"
    echo "$out" | cut -c1-300
fi
exit $status
