#!/usr/bin/env python3
"""Writes the game's level templates (content/prefabs/levels/LevelNN.json) from the table below.

Each level is a track description for the TrackBuilder (segments and markers placed by segment), a vehicle
rig placed as a nested prefab, and the per-level stunt values: the arrows, their speed and spacing, and the
slow-motion time scale. The jump of each level is sized from the stunt's length: the arrow track calls the
third phase (N - 1) * spawnDelay + 0.55 / arrowSpeed seconds after the lip, and the rider must still be in
the air then, so the gap and the drop to the landing are solved for that air time at the vehicle's top
speed. Run it from the repository root: python3 tools/levels/make_levels.py
"""
import json
import math
import os

G = 9.81
# Top speeds on the road (wheel radius times the angular-velocity cap the wheel sets).
SPEED = {"bike": 0.4 * 20.0, "gyro": 0.3 * 25.0}
RADIUS = {"bike": 0.4, "gyro": 0.3}
# Share of the kicker's rise paid from the run-up's speed: the bike's driven wheel gets some of it back,
# the gyroscooter's slipping wheel none.
LAUNCH_LOSS = {"bike": 0.5, "gyro": 1.5}
# Share of the lip's slope angle the rider leaves at (the bike's rear wheel pitches it down at the lip).
LAUNCH_ANGLE = {"bike": 0.77, "gyro": 1.05}
CLEARANCE_TIME = 0.2
CLEARANCE = 0.4
LANDING_LENGTH = 12.0
# The scene's four skies, one level after another.
SKIES = ["SkyPurpleBlue", "SkyWhiteGreen", "SkyWhitePink", "SkyLightBluePurple"]
# Where the gyroscooter's ThirdPhase marker sits on its landing (past where any launch comes down) and
# where its ride ends.
GYRO_THIRD_AT = 0.6
GYRO_FINISH_AT = 0.85
LANDING_CAMERA = [5.0, 7.0, -5.0]
# The gyroscooter's drop-off landing: length and fall.
GYRO_DROP = (34.0, 24.0)

# name, vehicle, arrows, spawn delay, arrow speed, slow-motion scale, hill height, ramp (length, rise),
# extra air time beyond the third phase, seed
LEVELS = [
    ("Level01", "bike", ["Right", "Up", "Left"], 0.30, 1.3, 0.30, 0.0, (7.0, 2.2), 0.15, 11),
    ("Level02", "bike", ["Up", "Right", "Down", "Left"], 0.30, 1.3, 0.30, 0.0, (7.0, 2.2), 0.15, 23),
    ("Level03", "gyro", ["Right", "Left", "Up"], 0.32, 1.3, 0.32, 0.0, (7.0, 1.2), 0.15, 37),
    ("Level04", "bike", ["Left", "Up", "Right", "Down", "Up"], 0.28, 1.4, 0.33, 0.0, (7.0, 2.3), 0.15, 41),
    ("Level05", "bike", ["Down", "Right", "Up", "Left", "Right"], 0.27, 1.5, 0.35, 0.0, (7.0, 2.3), 0.2, 53),
    ("Level06", "gyro", ["Up", "Down", "Right", "Left"], 0.30, 1.4, 0.36, 0.0, (7.0, 1.2), 0.15, 67),
    ("Level07", "bike", ["Right", "Down", "Left", "Up", "Right", "Down"], 0.26, 1.7, 0.38, 0.0, (7.0, 2.4), 0.2, 71),
    ("Level08", "bike", ["Up", "Left", "Down", "Right", "Up", "Left", "Down"], 0.24, 1.9, 0.40, 0.0, (7.0, 2.4), 0.25, 89),
]


def third_phase_time(arrows, spawn_delay, arrow_speed):
    return (len(arrows) - 1) * spawn_delay + 0.55 / arrow_speed


def level(index, name, vehicle, arrows, spawn_delay, arrow_speed, slow, hill, ramp, extra_air, seed):
    ramp_length, ramp_rise = ramp
    v = SPEED[vehicle]
    # What the headless rides show: climbing the kicker costs about half the energy of its rise on the
    # bike (the wheel hops along the ramp's facets) and more on the gyroscooter's slipping wheel.
    v_lip = math.sqrt(max(1.0, v * v - 2.0 * G * ramp_rise * LAUNCH_LOSS[vehicle]))
    angle = math.atan(2.0 * ramp_rise / ramp_length) * LAUNCH_ANGLE[vehicle]
    vz, vy = v_lip * math.cos(angle), v_lip * math.sin(angle)
    air = third_phase_time(arrows, spawn_delay, arrow_speed) + extra_air
    # The rider passes over the landing's top edge CLEARANCE_TIME before touching down, CLEARANCE metres
    # above it; the landing ramp then falls as steeply as the rider comes down there.
    t_edge = air - CLEARANCE_TIME
    gap = vz * t_edge - 0.5
    drop_at_edge = -(vy * t_edge - 0.5 * G * t_edge * t_edge)
    landing_top = -drop_at_edge - CLEARANCE - RADIUS[vehicle]  # relative to the lip
    descent = (G * t_edge - vy) / vz  # the rider's downward slope at the edge
    # The landing ramp starts as steep as the rider comes down and flattens out at its foot, which may lie
    # below the start: the run-up then stands on an embankment above the ground.
    landing_length = LANDING_LENGTH
    landing_drop = max(1.5, 0.5 * descent * landing_length)
    lip = hill + ramp_rise
    drop = drop_at_edge
    segments = [{"kind": "Straight", "length": 18.0}]
    if hill > 0:
        segments += [{"kind": "Slope", "length": round(hill * 9.0, 2), "height": hill}, {"kind": "Straight", "length": 6.0}]
    segments += [
        {"kind": "RampUp", "length": ramp_length, "height": ramp_rise},
        {"kind": "Gap", "length": round(gap, 2), "height": round(landing_top, 2)},
        {"kind": "Landing", "length": round(landing_length, 2), "height": round(landing_drop, 2)},
        {"kind": "Straight", "length": 14.0},
        {"kind": "Finish", "length": 30.0},
    ]
    if vehicle == "gyro":
        # The gyroscooter's launch varies too much from ride to ride (its wheel skips up the kicker) for a
        # gap sized to one speed: it drops off the lip onto a long landing that falls away steeper than it
        # comes down for the first metres, so any launch flies clear of the road for the stunt, lands on
        # the slope, and the slope carries it to the end of the ride after its wheel stops.
        segments = segments[:-4] + [
            {"kind": "Landing", "length": GYRO_DROP[0], "height": GYRO_DROP[1]},
            {"kind": "Finish", "length": 30.0},
        ]
    ramp_index = 3 if hill > 0 else 1
    markers = [
        {"tag": "SecondPhase", "segment": ramp_index},
        {"tag": "ThirdPhase", "segment": ramp_index + 2} if vehicle == "bike"
        else {"tag": "ThirdPhase", "segment": ramp_index + 1, "at": GYRO_THIRD_AT},
        {"tag": "FourthPhase", "segment": ramp_index + 4, "at": 0.2} if vehicle == "bike"
        # For the gyroscooter the ride ends on the landing's slope, five metres before its foot: with its wheel
        # stopped it slides down there on every ride, while it may come to rest on the flattening foot.
        else {"tag": "FourthPhase", "segment": ramp_index + 1, "at": GYRO_FINISH_AT},
    ]
    rig = "BikeRig" if vehicle == "bike" else "GyroRig"
    track = {
        "name": "Track",
        "position": [0, 0, -10],
        "components": [{
            "type": "TrackBuilder",
            "m_seed": seed,
            "m_treeMaterial": {"asset": "TreeSway"},
            "m_sky": {"asset": SKIES[index % len(SKIES)]},
            "m_segments": segments,
            "m_markers": markers,
        }],
    }
    rig_entry = {
        "prefab": f"prefabs/vehicles/{rig}",
        "components": [{"type": "PhaseController", "m_slowModeSpeed": slow, "m_arrowList": arrows}],
        "overrides": {
            "Cameras/StuntRig/StuntScreen/ArrowTrack": {
                "components": [{"type": "ArrowController", "m_arrowSpeed": arrow_speed, "m_spawnDelay": spawn_delay}]
            },
            # The landing camera looks from higher and nearer than the rig's, and from the right like the
            # stunt camera (the lamp poles stand on the left), so that it stays out of the
            # landing ramp's body behind the rider.
            "Cameras/LandingCamera": {"components": [{"type": "VirtualCamera", "m_followOffset": LANDING_CAMERA}]},
        },
    }
    foot = lip + landing_top - landing_drop if vehicle == "bike" else lip - GYRO_DROP[1]
    jump = (f"gap {gap:.1f} m, landing top {lip + landing_top:.2f} m" if vehicle == "bike"
            else f"drop-off landing {GYRO_DROP[0]:.0f} m long")
    print(f"{name}: {vehicle}, {len(arrows)} arrows at {arrow_speed} travels/s, slow motion {slow}, third phase at "
          f"{third_phase_time(arrows, spawn_delay, arrow_speed):.2f} s, air {air:.2f} s, leaves at {v_lip:.1f} m/s, "
          f"{math.degrees(angle):.0f} deg, {jump}, foot {foot:.2f} m")
    return {"objects": [{"name": name, "children": [track, rig_entry]}]}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    out = os.path.join(root, "content", "prefabs", "levels")
    for index, row in enumerate(LEVELS):
        document = level(index, *row)
        with open(os.path.join(out, row[0] + ".json"), "w") as f:
            json.dump(document, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
