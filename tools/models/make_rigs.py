#!/usr/bin/env python3
"""Lays the models of tools/models/make_models.py into the vehicle rigs.

    python3 tools/models/make_rigs.py

Rewrites, in content/prefabs/vehicles/BikeRig.json and GyroRig.json, only the visual objects: the vehicle's
"Frame" (bike) or "Deck" (gyroscooter) with the vehicle model's parts, the "Character" (the riding rider:
the Rider model's bones nested as in the model, with the "Flip" clip on its root) and the "Ragdoll" (the
same bones laid out flat, each with a body, a collider and a joint to its parent bone, and the Ragdoll
component that throws them). The physics objects (wheel bodies, colliders, masses), the cameras, the
stunt screen and the phase controller are left as they are; the vehicle's camera target field is pointed
at the rag doll's torso so that the cameras follow the crash. Run make_models.py first when the rider's
bones change.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_models  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
VEHICLES = os.path.join(HERE, "..", "..", "content", "prefabs", "vehicles")
RIDER = "models/Rider.gltf"

# Bone: mass (kg), collider, joint to the parent bone. Colliders sit a little inside the meshes so that
# neighbours never start in contact.
L = make_models
BONES = {
    "Hips": dict(mass=10, collider={"type": "BoxCollider", "m_center": [0, 0.02, 0], "m_size": [0.3, 0.16, 0.2]}),
    "Torso": dict(mass=16, collider={"type": "BoxCollider", "m_center": [0, 0.3, 0], "m_size": [0.36, 0.4, 0.2]},
                  joint={"type": "ConfigurableJoint", "m_axis": [0, 1, 0], "m_swingAxis": [1, 0, 0], "m_lowTwistLimit": -20,
                         "m_highTwistLimit": 20, "m_swing1Limit": 35, "m_swing2Limit": 20}),
    "Head": dict(mass=5, collider={"type": "SphereCollider", "m_center": [0, 0.17, 0], "m_radius": 0.15},
                 joint={"type": "ConfigurableJoint", "m_axis": [0, 1, 0], "m_swingAxis": [1, 0, 0], "m_lowTwistLimit": -40,
                        "m_highTwistLimit": 40, "m_swing1Limit": 35, "m_swing2Limit": 25}),
}
for side in ("L", "R"):
    BONES["UpperArm." + side] = dict(
        mass=2.5, collider={"type": "BoxCollider", "m_center": [0, -L.UPPER_ARM / 2, 0], "m_size": [0.09, L.UPPER_ARM * 0.8, 0.09]},
        joint={"type": "ConfigurableJoint", "m_axis": [0, -1, 0], "m_swingAxis": [1, 0, 0], "m_lowTwistLimit": -40,
               "m_highTwistLimit": 40, "m_swing1Limit": 70, "m_swing2Limit": 60})
    BONES["LowerArm." + side] = dict(
        mass=2, collider={"type": "BoxCollider", "m_center": [0, -L.LOWER_ARM / 2, 0], "m_size": [0.08, L.LOWER_ARM * 0.8, 0.08]},
        joint={"type": "HingeJoint", "m_axis": [1, 0, 0], "m_useLimits": True, "m_minLimit": -60, "m_maxLimit": 60})
    BONES["UpperLeg." + side] = dict(
        mass=7, collider={"type": "BoxCollider", "m_center": [0, -L.UPPER_LEG / 2, 0], "m_size": [0.12, L.UPPER_LEG * 0.75, 0.12]},
        joint={"type": "ConfigurableJoint", "m_axis": [0, -1, 0], "m_swingAxis": [1, 0, 0], "m_lowTwistLimit": -20,
               "m_highTwistLimit": 20, "m_swing1Limit": 60, "m_swing2Limit": 30})
    BONES["LowerLeg." + side] = dict(
        mass=5, collider={"type": "BoxCollider", "m_center": [0, -L.LOWER_LEG / 2, 0], "m_size": [0.1, L.LOWER_LEG * 0.8, 0.1]},
        joint={"type": "HingeJoint", "m_axis": [1, 0, 0], "m_useLimits": True, "m_minLimit": -95, "m_maxLimit": 40})


_PRIMITIVES = {}


def primitive_count(model, node):
    """How many primitives (one material each) the node's mesh has in the written model file."""
    if model not in _PRIMITIVES:
        doc = json.load(open(os.path.join(HERE, "..", "..", "content", model)))
        _PRIMITIVES[model] = {n["name"]: len(doc["meshes"][n["mesh"]]["primitives"]) for n in doc["nodes"] if "mesh" in n}
    return _PRIMITIVES[model][node]


def visual(model, node):
    materials = []
    for i in range(primitive_count(model, node)):
        material = {"model": model, "node": node}
        if i:
            material["primitive"] = i
        materials.append(material)
    return [{"type": "MeshFilter", "mesh": {"model": model, "node": node}}, {"type": "MeshRenderer", "materials": materials}]


def model_tree(model, parts):
    """Objects for (name, position, children) parts of a model whose nodes carry no turn of their own."""
    return [{"name": name, "position": position, "components": visual(model, name), "children": model_tree(model, children)}
            for name, position, children in parts]


def character(position, clip):
    """The riding rider: the model's bones nested as in the model (ids "<prefix><bone>")."""
    bones = make_models.rider_bones()
    objects = {}
    for bone in bones:
        objects[bone["name"]] = {"name": bone["name"], "position": bone["position"], "rotation": bone["rotation"],
                                 "components": visual(RIDER, bone["name"]), "children": []}
    roots = []
    for bone in bones:
        (objects[bone["parent"]]["children"] if bone["parent"] else roots).append(objects[bone["name"]])
    return {"id": "character", "name": "Character", "position": position, "components": [clip], "children": roots}


# The back flip: the rider rises off the seat, tucks the knees, throws the arms up, turns once about X
# and comes back down. 1.2 s as authored; the AnimationController stretches it over the swipes.
TUCK = {"UpperLeg.L": (-50, 0, 0), "UpperLeg.R": (-50, 0, 0), "LowerLeg.L": (45, 0, 0), "LowerLeg.R": (45, 0, 0),
        "UpperArm.L": (-80, 0, -25), "UpperArm.R": (-80, 0, 25), "Torso": (15, 0, 0)}
FLIP_LENGTH = 1.2


def flip_animator(seat=None):
    tracks = [{"path": "", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": FLIP_LENGTH, "value": [-360, 0, 0]}]}]
    if seat:
        up = [seat[0], seat[1] + 0.7, seat[2]]
        tracks[0]["position"] = [{"time": 0, "value": seat}, {"time": 0.25, "value": up}, {"time": 0.95, "value": up},
                                 {"time": FLIP_LENGTH, "value": seat}]
        bones = {b["name"]: b for b in make_models.rider_bones()}
        for name, extra in TUCK.items():
            path = [name]
            while bones[path[0]]["parent"]:
                path.insert(0, bones[path[0]]["parent"])
            rest = bones[name]["rotation"]
            tucked = [rest[i] + extra[i] for i in range(3)]
            tracks.append({"path": "/".join(path), "rotation": [{"time": 0, "value": rest}, {"time": 0.25, "value": tucked},
                                                                 {"time": 0.95, "value": tucked}, {"time": FLIP_LENGTH, "value": rest}]})
    return {"type": "Animator", "m_clips": [{"name": "Flip", "tracks": tracks}], "m_triggers": [{"name": "Flip1", "clip": "Flip"}]}


def bone_poses():
    """Each bone's pose relative to the rider's root, in the engine's axes: (position, euler degrees)."""
    bones = {b["name"]: b for b in make_models.rider_bones()}
    out = {}
    for name, bone in bones.items():
        chain = []
        at = bone
        while at:
            chain.append(at)
            at = bones.get(at["parent"]) if at["parent"] else None
        position, rotation = (0.0, 0.0, 0.0), (0.0, 0.0, 0.0, 1.0)
        for link in reversed(chain):
            position = make_models.add(position, rotate(rotation, link["position"]))
            rotation = quat_mul(rotation, make_models.quat_from_euler(*link["rotation"]))
        out[name] = (position, rotation)
    return out


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def rotate(q, v):
    x, y, z, w = q
    p = quat_mul(quat_mul(q, (v[0], v[1], v[2], 0.0)), (-x, -y, -z, w))
    return p[:3]


def euler_from_quat(q):
    """Inverse of quat_from_euler (q = qy * qx * qz), degrees."""
    import math
    x, y, z, w = q
    sx = 2 * (w * x - y * z)
    sx = max(-1.0, min(1.0, sx))
    ex = math.degrees(math.asin(sx))
    ey = math.degrees(math.atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y)))
    ez = math.degrees(math.atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)))
    return [round(ex, 3), round(ey, 3), round(ez, 3)]


def ragdoll_objects(position, velocity_ref, wreck=None):
    poses = bone_poses()
    bones = make_models.rider_bones()
    children = []
    for bone in bones:
        name = bone["name"]
        body = BONES[name]
        pos, rot = poses[name]
        components = [{"type": "Rigidbody", "m_mass": body["mass"], "m_angularDrag": 0.6, "m_maxAngularVelocity": 20}, body["collider"]]
        if bone["parent"]:
            joint = dict(body["joint"])
            joint["m_connectedBody"] = {"ref": "rag" + bone["parent"]}
            components.append(joint)
        components += visual(RIDER, name)
        children.append({"id": "rag" + name, "name": name, "position": [round(v, 4) for v in pos], "rotation": euler_from_quat(rot),
                         "components": components})
    anim = flip_animator()
    ragdoll = {"type": "Ragdoll", "m_pose": {"ref": "character"}, "m_velocitySource": {"ref": velocity_ref}, "m_stopWheel": {"ref": velocity_ref},
               "m_throwVelocity": [0, 3, 2.5], "m_tumble": [-5, 0, 1]}
    if wreck:
        ragdoll.update(wreck)
    return {"id": "ragdoll", "name": "Ragdoll", "active": False, "position": position, "components": [ragdoll, anim],
            "children": children}


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
        hit = find(o.get("children", []), name)
        if hit:
            return hit
    return None


def replace_child(parent, name, new):
    for i, child in enumerate(parent["children"]):
        if child.get("name") == name:
            parent["children"][i] = new
            return
    raise SystemExit("no object " + name + " under " + parent["name"])


def drop_wheel_mesh(doc, wheel_name):
    """The physics wheel loses its placeholder mesh: the model's wheels are drawn instead."""
    wheel = find(doc["objects"], wheel_name)
    wheel["children"] = [c for c in wheel.get("children", []) if c.get("name") != "WheelMesh"]
    if not wheel["children"]:
        del wheel["children"]


def bike_rig():
    path = os.path.join(VEHICLES, "BikeRig.json")
    doc = json.load(open(path))
    drop_wheel_mesh(doc, "BikeWheel")
    vehicle = find(doc["objects"], "Bike")
    bike = "models/Bike.gltf"
    base = make_models.WHEEL_BASE
    frame = {"id": "bikeModel", "name": "Frame", "components": visual(bike, "Frame"), "children": model_tree(bike, [
        ("WheelRear", [0, 0, -base], [("WheelRearHub", [0, 0, 0], [])]),
        ("WheelFront", [0, 0, base], [("WheelFrontHub", [0, 0, 0], [])]),
        ("Tank", [0, 0, 0], []), ("Fork", [0, 0, 0], []), ("Handlebar", [0, 0, 0], []), ("Seat", [0, 0, 0], []),
        ("Fenders", [0, 0, 0], []), ("Exhaust", [0, 0, 0], [])])}
    for name in ("WheelRear", "WheelFront"):
        spinner = find(frame["children"], name)
        spinner["components"].append({"type": "WheelSpin", "m_radius": 0.4})
    replace_child(vehicle, "Frame", frame)
    seat = list(make_models.BIKE_SEAT)
    replace_child(vehicle, "Character", character(seat, flip_animator(seat)))
    # The bike goes down on its side as the rider is thrown (the model only: the wheel body rolls on).
    wreck = {"m_wreck": {"ref": "bikeModel"}, "m_wreckTurn": [0, 0, 78], "m_wreckDrop": 0.24, "m_wreckTime": 0.45}
    replace_child(vehicle, "Ragdoll", ragdoll_objects(seat, "wheel", wreck))
    for c in vehicle["components"]:
        if c["type"] == "Bike":
            c["m_cameraTargetTransform"] = {"ref": "ragTorso"}
        if c["type"] == "AnimationController":
            c["m_arrowTrack"] = {"ref": "arrowTrack"}
    find(doc["objects"], "ArrowTrack")["id"] = "arrowTrack"
    write(path, doc)


def gyro_rig():
    path = os.path.join(VEHICLES, "GyroRig.json")
    doc = json.load(open(path))
    drop_wheel_mesh(doc, "GyroWheel")
    vehicle = find(doc["objects"], "Gyroscooter")
    gyro = "models/Gyroscooter.gltf"
    deck = {"name": "Deck", "components": visual(gyro, "Deck"), "children": model_tree(gyro, [
        ("WheelLeft", [-0.36, 0, 0], [("WheelLeftHub", [0, 0, 0], [])]),
        ("WheelRight", [0.36, 0, 0], [("WheelRightHub", [0, 0, 0], [])]),
        ("Pads", [0, 0, 0], []), ("Fenders", [0, 0, 0], [])])}
    for name in ("WheelLeft", "WheelRight"):
        find(deck["children"], name)["components"].append({"type": "WheelSpin", "m_radius": 0.3})
    replace_child(vehicle, "Deck", deck)
    person = find(vehicle["children"], "Person")
    # Standing: hips above the deck, legs straight down.
    hips = [0, 0.86, 0]
    # The gyroscooter's own clips stay (its flip is a tween of the person, not a clip).
    old_character = animator_of(find(person["children"], "Character"))
    old_ragdoll = animator_of(find(person["children"], "Ragdoll"))
    ch = character(hips, old_character)
    stand(ch)
    replace_child(person, "Character", ch)
    rag = ragdoll_objects(hips, "wheel")
    stand_ragdoll(rag)
    rag["components"][1] = old_ragdoll
    replace_child(person, "Ragdoll", rag)
    for c in vehicle["components"]:
        if c["type"] == "Gyroscoter":
            c["m_cameraTargetTransform"] = {"ref": "ragTorso"}
    write(path, doc)


# Standing on the gyroscooter (the model's axes): legs a little apart, arms out for balance.
STANDING = {"Torso": [8, 0, 0], "Head": [-8, 0, 0], "UpperLeg.L": [0, 0, 4], "UpperLeg.R": [0, 0, -4], "LowerLeg.L": [4, 0, 0],
            "LowerLeg.R": [4, 0, 0], "UpperArm.L": [-15, 0, 28], "UpperArm.R": [-15, 0, -28], "LowerArm.L": [-35, 0, 0],
            "LowerArm.R": [-35, 0, 0]}


def animator_of(obj):
    return next(c for c in obj["components"] if c["type"] == "Animator")


def stand(obj):
    """The standing pose on a nested character (engine axes: the Y and Z turns mirrored)."""
    if obj.get("name") in STANDING:
        x, y, z = STANDING[obj["name"]]
        obj["rotation"] = [x, -y, -z]
    for c in obj.get("children", []):
        stand(c)


def stand_ragdoll(rag):
    saved = make_models.RIDER
    make_models.RIDER = [(n, p, j, tuple(STANDING.get(n, e)), b, cn, rgb) for n, p, j, e, b, cn, rgb in saved]
    poses = bone_poses()
    make_models.RIDER = saved
    for child in rag["children"]:
        pos, rot = poses[child["name"]]
        child["position"] = [round(v, 4) for v in pos]
        child["rotation"] = euler_from_quat(rot)


def write(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    bike_rig()
    gyro_rig()
