#!/usr/bin/env python3
"""Writes the level validator's broken-level fixtures (tests/game/play/content/prefabs/levels/).

Each fixture is a copy of a level with one fault that one validator rule must catch. Most are made
from the bike level written out in this script; the two that need a real stunt (an arrow track, a
gyroscooter's flip) start from content/prefabs/levels/SwipeLevel.json and TestGyroLevel.json and are
written only when missing, so they don't follow later changes of the shipped levels. Run from the source tree's root: python3 tools/make_play_fixtures.py
"""
import copy
import json
import os

OUT = "tests/game/play/content/prefabs/levels"


def marker(name, tag, z):
    return {"name": name, "tag": tag, "position": [0, 1.5, z], "scale": [4, 3, 0.5],
            "components": [{"type": "BoxCollider", "m_isTrigger": True}]}


def cameras(rig):
    return {"name": "Cameras", "children": [
        {"id": "cam0", "name": "RideCamera", "components": [{"type": "VirtualCamera", "m_priority": 10,
                                                              "m_follow": {"ref": "cameraTarget"}, "m_lookAt": {"ref": "cameraTarget"}}]},
        {"id": "cam1", "name": "StuntCamera", "active": False, "components": [{"type": "VirtualCamera", "m_priority": 20,
                                                                                "m_follow": {"ref": "cameraTarget"}, "m_lookAt": {"ref": "cameraTarget"}}]},
        {"id": "cam2", "name": "LandingCamera", "active": False, "components": [{"type": "VirtualCamera", "m_priority": 30,
                                                                                 "m_follow": {"ref": "cameraTarget"}, "m_lookAt": {"ref": "cameraTarget"}}]}]}


def bike_level(name):
    """A straight 110 m track: stunt marker at 20, landing at 70, finish at 85, a bike and no arrow track."""
    return {"objects": [{"name": name, "children": [
        {"name": "Track", "position": [0, -0.5, 45], "scale": [4, 1, 110],
         "components": [{"type": "BoxCollider", "m_friction": 1}, {"type": "MeshFilter", "mesh": {"primitive": "Cube"}}, {"type": "MeshRenderer"}]},
        marker("SecondPhaseMarker", "SecondPhase", 20),
        marker("ThirdPhaseMarker", "ThirdPhase", 70),
        marker("FourthPhaseMarker", "FourthPhase", 85),
        {"name": "DeadZone", "tag": "DeadZone", "position": [0, -10, 45], "scale": [200, 2, 400],
         "components": [{"type": "BoxCollider", "m_isTrigger": True}]},
        {"id": "phases", "name": "Phases", "components": [{"type": "PhaseController", "m_slowModeSpeed": 0.4, "m_bike": {"ref": "bike"},
                                                           "m_gyroscooter": None, "m_cameraList": [{"ref": "cam0"}, {"ref": "cam1"}, {"ref": "cam2"}],
                                                           "m_animationController": {"ref": "bike"}, "m_arrowList": ["Right"]}]},
        {"id": "wheel", "name": "BikeWheel", "position": [0, 0.4, 0],
         "components": [{"type": "Rigidbody", "m_mass": 10, "m_constraints": "FreezePositionX"},
                        {"type": "SphereCollider", "m_radius": 0.4, "m_friction": 1},
                        {"type": "Wheel", "m_rigidbody": {"ref": "wheel"}, "m_maxMotorTorque": 20}]},
        {"id": "bike", "name": "Bike", "position": [0, 0.4, 0],
         "components": [{"type": "Bike", "m_phaseController": {"ref": "phases"}, "m_animationController": {"ref": "bike"}, "m_wheel": {"ref": "wheel"},
                         "m_characterModel": {"ref": "character"}, "m_ragdollModel": {"ref": "ragdoll"},
                         "m_cameraTargetTransform": {"ref": "cameraTarget"}, "m_cameraList": [{"ref": "cam0"}, {"ref": "cam1"}, {"ref": "cam2"}]},
                        {"type": "AnimationController", "m_animator": {"ref": "character"}, "m_ragdollAnimator": {"ref": "ragdoll"}},
                        {"type": "WheelParent", "m_target": {"ref": "wheel"}},
                        {"type": "Rigidbody", "m_isKinematic": True, "m_useGravity": False},
                        {"type": "BoxCollider", "m_isTrigger": True, "m_size": [0.8, 1.8, 1.6], "m_center": [0, 0.5, 0]}],
         "children": [
             {"name": "Frame", "position": [0, 0.4, 0], "scale": [0.3, 0.35, 1.5],
              "components": [{"type": "MeshFilter", "mesh": {"primitive": "Cube"}}, {"type": "MeshRenderer"}]},
             {"id": "character", "name": "Character", "position": [0, 1.1, 0], "components": [{"type": "Animator"}]},
             {"id": "ragdoll", "name": "Ragdoll", "active": False, "position": [0, 0.9, -0.3], "components": [{"type": "Animator"}]},
             {"id": "cameraTarget", "name": "CameraTarget", "position": [0, 1, 0]}]},
        cameras(False)]}]}


def children(level):
    return level["objects"][0]["children"]


def find(level, name):
    return next(o for o in children(level) if o["name"] == name)


def component(obj, type_name):
    return next(c for c in obj["components"] if c["type"] == type_name)


def write(name, level):
    level["objects"][0]["name"] = name
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(level, f, indent=1)
        f.write("\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    base = bike_level("Base")

    level = copy.deepcopy(base)
    children(level).remove(find(level, "FourthPhaseMarker"))
    write("NoFinishMarker", level)

    level = copy.deepcopy(base)
    find(level, "ThirdPhaseMarker")["position"][2] = 10
    write("MarkersOutOfOrder", level)

    level = copy.deepcopy(base)
    dead = find(level, "DeadZone")
    dead["position"] = [0, -10, 10]
    dead["scale"] = [200, 2, 40]
    write("ShortDeadZone", level)

    level = copy.deepcopy(base)
    component(find(level, "Phases"), "PhaseController")["m_cameraList"] = [{"ref": "cam0"}, None]
    write("MissingCameras", level)

    level = copy.deepcopy(base)
    component(find(level, "Phases"), "PhaseController")["m_bike"] = None
    write("NoVehicle", level)

    level = copy.deepcopy(base)
    component(find(level, "Phases"), "PhaseController")["m_arrowList"] = []
    write("NoArrows", level)

    level = copy.deepcopy(base)
    track = find(level, "Track")
    track["components"][2] = {"type": "MeshRenderer", "materials": [{"asset": "NoSuchMaterial"}]}
    write("MissingMaterial", level)

    level = copy.deepcopy(base)
    find(level, "Track")["components"][1] = {"type": "MeshFilter", "mesh": {"asset": "NoSuchMesh"}}
    write("MissingMesh", level)

    level = copy.deepcopy(base)
    children(level).append({"name": "Sign", "components": [{"type": "RectTransform"}, {"type": "Image", "texture": "NoSuchTexture"}]})
    write("MissingTexture", level)

    if os.path.exists(os.path.join(OUT, "TooManyArrows.json")):
        return  # the stunt fixtures are kept as first written
    with open("content/prefabs/levels/SwipeLevel.json") as f:
        level = json.load(f)
    component(find(level, "Phases"), "PhaseController")["m_arrowList"] = ["Right", "Up", "Left", "Down"] * 4
    write("TooManyArrows", level)

    with open("content/prefabs/levels/TestGyroLevel.json") as f:
        level = json.load(f)
    find(level, "FourthPhaseMarker")["position"][2] = 30
    find(level, "ThirdPhaseMarker")["position"][2] = 28
    track = find(level, "Track")
    track["position"][2] = 10
    track["scale"][2] = 20
    write("GyroFallsShort", level)


if __name__ == "__main__":
    main()
