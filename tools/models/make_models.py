#!/usr/bin/env python3
"""Builds the game's low-poly models as glTF 2.0 files (a .gltf with its buffer in a .bin of the same name:
the game reads the bytes as they are, where an embedded base64 buffer costs a decode and a 4x longer
document to parse at every start).

    python3 tools/models/make_models.py [--out content/models]

Writes Bike.gltf (a dirt bike: two wheels, frame, fork, handlebar, seat, tank, fenders), Gyroscooter.gltf
(a self-balancing board: two wheels, deck, fenders) and Rider.gltf (a rider in riding pose: helmet with
visor, torso, upper and lower arms and legs as separate nodes, the rag doll's bones). Flat-shaded
boxes, cylinders and rings, one material (base colour) per node. Metres; glTF axes: +Y up, +Z forward
(the direction of travel), +X the model's left.

rider_bones() gives the rider's bones in the engine's axes (X mirrored); tools/models/make_rigs.py lays out
the vehicle rigs' rider and rag doll objects from it.
"""

import argparse
import json
import math
import os
import struct

# ---------------------------------------------------------------------------------------------- meshes


class MeshBuilder:
    """Flat-shaded triangles (counter-clockwise seen from outside, as glTF wants)."""

    def __init__(self):
        self.positions = []
        self.normals = []
        self.indices = []

    def tri(self, a, b, c):
        n = normalize(cross(sub(b, a), sub(c, a)))
        base = len(self.positions)
        self.positions += [a, b, c]
        self.normals += [n, n, n]
        self.indices += [base, base + 1, base + 2]

    def quad(self, a, b, c, d):
        """Corners in counter-clockwise order seen from outside."""
        self.tri(a, b, c)
        self.tri(a, c, d)

    def box(self, center, size, rot=None):
        """An axis-aligned box (optionally turned by the 3x3 matrix `rot` about its centre)."""
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        corners = {}
        for sx in (-1, 1):
            for sy in (-1, 1):
                for sz in (-1, 1):
                    p = (sx * hx, sy * hy, sz * hz)
                    if rot:
                        p = mat_vec(rot, p)
                    corners[(sx, sy, sz)] = add(center, p)
        c = corners
        self.quad(c[(1, -1, -1)], c[(1, 1, -1)], c[(1, 1, 1)], c[(1, -1, 1)])  # +X
        self.quad(c[(-1, -1, 1)], c[(-1, 1, 1)], c[(-1, 1, -1)], c[(-1, -1, -1)])  # -X
        self.quad(c[(-1, 1, -1)], c[(-1, 1, 1)], c[(1, 1, 1)], c[(1, 1, -1)])  # +Y
        self.quad(c[(-1, -1, 1)], c[(-1, -1, -1)], c[(1, -1, -1)], c[(1, -1, 1)])  # -Y
        self.quad(c[(-1, -1, 1)], c[(1, -1, 1)], c[(1, 1, 1)], c[(-1, 1, 1)])  # +Z
        self.quad(c[(1, -1, -1)], c[(-1, -1, -1)], c[(-1, 1, -1)], c[(1, 1, -1)])  # -Z

    def beam(self, a, b, thickness):
        """A square tube from point a to point b."""
        d = sub(b, a)
        length = math.sqrt(dot(d, d))
        z = normalize(d)
        up = (0, 1, 0) if abs(z[1]) < 0.9 else (1, 0, 0)
        x = normalize(cross(up, z))
        y = cross(z, x)
        rot = [[x[0], y[0], z[0]], [x[1], y[1], z[1]], [x[2], y[2], z[2]]]
        self.box(scale(add(a, b), 0.5), (thickness, thickness, length), rot)

    def ring(self, center, radius, inner, width, segments=16):
        """A tyre: a ring about the X axis, `width` wide, from `inner` to `radius`."""
        cx, cy, cz = center
        hw = width / 2
        for i in range(segments):
            a0 = 2 * math.pi * i / segments
            a1 = 2 * math.pi * (i + 1) / segments

            def p(r, a, x):
                return (cx + x, cy + r * math.sin(a), cz + r * math.cos(a))

            self.quad(p(radius, a0, -hw), p(radius, a0, hw), p(radius, a1, hw), p(radius, a1, -hw))  # tread
            self.quad(p(inner, a1, -hw), p(inner, a1, hw), p(inner, a0, hw), p(inner, a0, -hw))  # inside
            self.quad(p(inner, a0, hw), p(inner, a1, hw), p(radius, a1, hw), p(radius, a0, hw))  # +X side
            self.quad(p(radius, a0, -hw), p(radius, a1, -hw), p(inner, a1, -hw), p(inner, a0, -hw))  # -X side

    def disc(self, center, radius, width, segments=12):
        """A cylinder about the X axis."""
        cx, cy, cz = center
        hw = width / 2
        for i in range(segments):
            a0 = 2 * math.pi * i / segments
            a1 = 2 * math.pi * (i + 1) / segments

            def p(a, x):
                return (cx + x, cy + radius * math.sin(a), cz + radius * math.cos(a))

            self.quad(p(a0, -hw), p(a0, hw), p(a1, hw), p(a1, -hw))
            self.tri((cx + hw, cy, cz), p(a0, hw), p(a1, hw))
            self.tri((cx - hw, cy, cz), p(a1, -hw), p(a0, -hw))

    def ball(self, center, radius, rings=6, segments=10, squash=(1, 1, 1)):
        """A low-poly UV sphere."""

        def p(i, j):
            v = math.pi * i / rings
            u = 2 * math.pi * j / segments
            return (center[0] + squash[0] * radius * math.sin(v) * math.sin(u), center[1] + squash[1] * radius * math.cos(v),
                    center[2] + squash[2] * radius * math.sin(v) * math.cos(u))

        for i in range(rings):
            for j in range(segments):
                a, b, c, d = p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j + 1)
                if i == 0:
                    self.tri(a, b, c)
                elif i == rings - 1:
                    self.tri(a, b, d)
                else:
                    self.quad(a, b, c, d)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalize(a):
    length = math.sqrt(dot(a, a))
    return (a[0] / length, a[1] / length, a[2] / length) if length > 0 else (0.0, 1.0, 0.0)


def mat_vec(m, v):
    return tuple(m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2] for r in range(3))


def quat_from_euler(x, y, z):
    """Degrees, applied Z, then X, then Y (the engine's order): q = qy * qx * qz, as (x, y, z, w)."""

    def axis(ax, deg):
        h = math.radians(deg) / 2
        s = math.sin(h)
        return (ax[0] * s, ax[1] * s, ax[2] * s, math.cos(h))

    def mul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)

    return mul(mul(axis((0, 1, 0), y), axis((1, 0, 0), x)), axis((0, 0, 1), z))


# ---------------------------------------------------------------------------------------------- glTF


class Gltf:
    def __init__(self):
        self.doc = {"asset": {"version": "2.0", "generator": "Orvik tools/models/make_models.py"}, "scene": 0,
                    "scenes": [{"nodes": []}], "nodes": [], "meshes": [], "materials": [], "accessors": [],
                    "bufferViews": [], "buffers": []}
        self.blob = bytearray()
        self.material_index = {}

    def material(self, name, rgb):
        if name not in self.material_index:
            linear = [srgb_to_linear(c) for c in rgb]
            self.material_index[name] = len(self.doc["materials"])
            self.doc["materials"].append({"name": name, "pbrMetallicRoughness": {
                "baseColorFactor": [round(c, 5) for c in linear] + [1.0], "metallicFactor": 0.0, "roughnessFactor": 0.8}})
        return self.material_index[name]

    def view(self, data, target):
        while len(self.blob) % 4:
            self.blob.append(0)
        offset = len(self.blob)
        self.blob += data
        self.doc["bufferViews"].append({"buffer": 0, "byteOffset": offset, "byteLength": len(data), "target": target})
        return len(self.doc["bufferViews"]) - 1

    def mesh(self, name, pieces):
        """One mesh of one primitive per (builder, material) piece."""
        primitives = []
        for builder, material in pieces:
            pos = b"".join(struct.pack("<3f", *p) for p in builder.positions)
            nrm = b"".join(struct.pack("<3f", *n) for n in builder.normals)
            idx = b"".join(struct.pack("<H", i) for i in builder.indices)
            lo = [min(p[k] for p in builder.positions) for k in range(3)]
            hi = [max(p[k] for p in builder.positions) for k in range(3)]
            acc = self.doc["accessors"]
            acc.append({"bufferView": self.view(pos, 34962), "componentType": 5126, "count": len(builder.positions), "type": "VEC3",
                        "min": lo, "max": hi})
            acc.append({"bufferView": self.view(nrm, 34962), "componentType": 5126, "count": len(builder.normals), "type": "VEC3"})
            acc.append({"bufferView": self.view(idx, 34963), "componentType": 5123, "count": len(builder.indices), "type": "SCALAR"})
            n = len(acc)
            primitives.append({"attributes": {"POSITION": n - 3, "NORMAL": n - 2}, "indices": n - 1, "material": material, "mode": 4})
        self.doc["meshes"].append({"name": name, "primitives": primitives})
        return len(self.doc["meshes"]) - 1

    def node(self, name, parent=None, translation=(0, 0, 0), euler=(0, 0, 0), mesh=None):
        node = {"name": name}
        if any(translation):
            node["translation"] = [round(v, 5) for v in translation]
        if any(euler):
            node["rotation"] = [round(v, 6) for v in quat_from_euler(*euler)]
        if mesh is not None:
            node["mesh"] = mesh
        self.doc["nodes"].append(node)
        index = len(self.doc["nodes"]) - 1
        if parent is None:
            self.doc["scenes"][0]["nodes"].append(index)
        else:
            self.doc["nodes"][parent].setdefault("children", []).append(index)
        return index

    def part(self, name, colour_name, rgb, build, parent=None, translation=(0, 0, 0), euler=(0, 0, 0)):
        """A node with a mesh of one colour; `colour_name` may instead be a list of (colour name, rgb, build)
        pieces, one primitive each (then `rgb` and `build` are unused)."""
        pieces = colour_name if isinstance(colour_name, list) else [(colour_name, rgb, build)]
        built = []
        for piece_colour, piece_rgb, piece_build in pieces:
            builder = MeshBuilder()
            piece_build(builder)
            built.append((builder, self.material(piece_colour, piece_rgb)))
        mesh = self.mesh(name, built)
        return self.node(name, parent, translation, euler, mesh)

    def write(self, path):
        while len(self.blob) % 4:
            self.blob.append(0)
        bin_path = os.path.splitext(path)[0] + ".bin"
        self.doc["buffers"] = [{"byteLength": len(self.blob), "uri": os.path.basename(bin_path)}]
        with open(bin_path, "wb") as f:
            f.write(bytes(self.blob))
        with open(path, "w", encoding="utf-8") as f:
            json.dump(self.doc, f, indent=1)
            f.write("\n")


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


# ---------------------------------------------------------------------------------------------- colours

RED = (0.86, 0.12, 0.10)
BLACK = (0.10, 0.10, 0.11)
STEEL = (0.72, 0.74, 0.78)
WHITE = (0.95, 0.95, 0.95)
ORANGE = (1.00, 0.52, 0.05)
NAVY = (0.12, 0.20, 0.45)
SKIN = (0.93, 0.72, 0.56)
VISOR = (0.15, 0.30, 0.40)
CYAN = (0.10, 0.70, 0.85)
YELLOW = (1.00, 0.85, 0.10)

# ---------------------------------------------------------------------------------------------- models

WHEEL_BASE = 0.72  # half the distance between the bike's axles
WHEEL_RADIUS = 0.4
# Where the rider sits on the bike (the rider's hips, relative to the bike's origin) and the grips.
BIKE_SEAT = (0, 0.86, -0.26)
GRIP = (0.36, 0.99, 0.3)


def bike(path):
    """Origin at the middle between the axles, at axle height (where the rig's wheel body is)."""
    g = Gltf()
    root = g.node("Bike")
    r = WHEEL_RADIUS
    for name, z in (("WheelRear", -WHEEL_BASE), ("WheelFront", WHEEL_BASE)):
        wheel = g.part(name, "Tyre", BLACK, lambda b: b.ring((0, 0, 0), r, r - 0.11, 0.16, 18), root, (0, 0, z))
        g.part(name + "Hub", "Steel", STEEL, lambda b: (b.disc((0, 0, 0), 0.09, 0.2, 10),
                                                        [b.beam((0, 0, 0), (0, (r - 0.1) * math.sin(a), (r - 0.1) * math.cos(a)), 0.025)
                                                         for a in [i * math.pi / 3 for i in range(6)]]), wheel)
    rear = (0, 0, -WHEEL_BASE)
    head_low, head_top = (0, 0.5, 0.44), (0, 0.8, 0.36)
    seat_front, seat_rear = (0, 0.64, 0.04), (0, 0.7, -0.5)
    pedal = (0, 0.2, -0.04)

    def frame(b):
        b.beam(head_low, head_top, 0.1)  # steering head
        b.beam(head_low, pedal, 0.09)  # down tube
        b.beam(head_top, seat_front, 0.08)  # top tube
        b.beam(seat_front, pedal, 0.08)
        b.beam(pedal, rear, 0.07)  # swing arm
        b.beam(seat_front, rear, 0.05)  # shock
        b.beam(seat_rear, (0, 0.32, -0.3), 0.05)
        b.box((0, 0.28, 0.14), (0.22, 0.26, 0.32))  # engine block sits in the frame
        b.box((0, 0.2, -0.04), (0.5, 0.04, 0.08))  # foot pegs

    g.part("Frame", "Red", RED, frame, root)
    g.part("Tank", "White", WHITE, lambda b: (b.box((0, 0.76, 0.2), (0.3, 0.18, 0.36)), b.box((0, 0.62, 0.24), (0.34, 0.16, 0.2))), root)
    fork_top = (0, 0.86, 0.34)
    g.part("Fork", "Steel", STEEL, lambda b: (b.beam((0.09, 0, WHEEL_BASE), (0.09, fork_top[1], fork_top[2]), 0.06),
                                              b.beam((-0.09, 0, WHEEL_BASE), (-0.09, fork_top[1], fork_top[2]), 0.06),
                                              b.box((0, 0.84, 0.35), (0.26, 0.06, 0.09))), root)
    g.part("Handlebar", "Black", BLACK, lambda b: (b.beam(fork_top, (0, GRIP[1] - 0.01, GRIP[2]), 0.04),
                                                   b.box((0, GRIP[1], GRIP[2]), (0.78, 0.04, 0.04)),
                                                   b.box((GRIP[0], GRIP[1], GRIP[2]), (0.1, 0.06, 0.06)),
                                                   b.box((-GRIP[0], GRIP[1], GRIP[2]), (0.1, 0.06, 0.06))), root)
    g.part("Seat", "Black", BLACK, lambda b: b.box((0, 0.74, -0.22), (0.24, 0.08, 0.62)), root)
    g.part("Fenders", "White", WHITE, lambda b: (b.box((0, 0.5, WHEEL_BASE + 0.06), (0.2, 0.03, 0.5)),
                                                 b.box((0, 0.68, -0.76), (0.22, 0.03, 0.5)),
                                                 b.box((0, 0.62, 0.52), (0.3, 0.24, 0.04))), root)
    g.part("Exhaust", "Steel", STEEL, lambda b: b.beam((0.15, 0.3, 0.08), (0.17, 0.56, -0.66), 0.08), root)
    g.write(path)


def gyroscooter(path):
    """Origin at axle height in the middle of the board (where the rig's wheel body is); wheels left and right."""
    g = Gltf()
    root = g.node("Gyroscooter")
    r = 0.3
    for name, x in (("WheelLeft", 0.36), ("WheelRight", -0.36)):
        wheel = g.part(name, "Tyre", BLACK, lambda b: b.ring((0, 0, 0), r, r - 0.08, 0.14, 16), root, (x, 0, 0))
        g.part(name + "Hub", "Steel", STEEL, lambda b: b.disc((0, 0, 0), r - 0.08, 0.1, 12), wheel)
    g.part("Deck", "Cyan", CYAN, lambda b: (b.box((0, 0.03, 0), (0.58, 0.14, 0.3)), b.box((0, 0.03, 0), (0.1, 0.16, 0.31))), root)
    g.part("Pads", "Black", BLACK, lambda b: (b.box((0.16, 0.105, 0), (0.18, 0.02, 0.22)), b.box((-0.16, 0.105, 0), (0.18, 0.02, 0.22))), root)
    g.part("Fenders", "Yellow", YELLOW, lambda b: (b.box((0.36, 0.31, 0), (0.17, 0.04, 0.42)),
                                                   b.box((0.36, 0.2, 0.2), (0.17, 0.22, 0.04)),
                                                   b.box((0.36, 0.2, -0.2), (0.17, 0.22, 0.04)),
                                                   b.box((-0.36, 0.31, 0), (0.17, 0.04, 0.42)),
                                                   b.box((-0.36, 0.2, 0.2), (0.17, 0.22, 0.04)),
                                                   b.box((-0.36, 0.2, -0.2), (0.17, 0.22, 0.04))), root)
    g.write(path)


# The rider's bones: name, parent, joint position relative to the parent (metres), riding pose (Euler
# degrees about the joint), mesh builder (in the bone's own space: arms and legs hang along -Y from the
# joint, the torso and the head rise along +Y), colour. The hips are the root, at the seat.
UPPER_ARM, LOWER_ARM, UPPER_LEG, LOWER_LEG = 0.3, 0.3, 0.42, 0.44


def limb(length, width, depth, end=None):
    def build(b):
        b.box((0, -length / 2, 0), (width, length, depth))
        if end:
            end(b)
    return build


def forearm(length):
    return [("Jersey", ORANGE, lambda b: b.box((0, -length * 0.4, 0), (0.1, length * 0.8, 0.1))),
            ("Gloves", BLACK, lambda b: b.box((0, -length * 0.92, 0), (0.12, length * 0.26, 0.12)))]


def shin(length):
    return [("Trousers", NAVY, lambda b: b.box((0, -length * 0.35, 0), (0.13, length * 0.7, 0.13))),
            ("Boots", WHITE, lambda b: (b.box((0, -length * 0.82, 0), (0.14, length * 0.36, 0.15)),
                                        b.box((0, -length + 0.04, 0.06), (0.14, 0.08, 0.26))))]


TORSO_LEAN = 38  # degrees forward
SHOULDER = (0.25, 0.48, 0)  # on the torso, from its joint
TORSO_JOINT = (0, 0.1, 0)  # on the hips


def reach(target):
    """Riding arm angles (upper arm relative to the torso, forearm relative to the upper arm, degrees about
    X) that put the hand of a rider sitting at BIKE_SEAT on `target`, elbows bent back. The side view only;
    the arms turn out a little besides."""
    lean = math.radians(TORSO_LEAN)
    # The shoulder in the bike's (y, z), the turn about X: -Y goes to (-cos a, -sin a).
    sy = BIKE_SEAT[1] + TORSO_JOINT[1] + SHOULDER[1] * math.cos(lean)
    sz = BIKE_SEAT[2] + TORSO_JOINT[2] + SHOULDER[1] * math.sin(lean)
    vy, vz = target[1] - sy, target[2] - sz
    length = min(math.hypot(vy, vz), UPPER_ARM + LOWER_ARM - 1e-3)
    towards = math.atan2(-vz, -vy)
    bend = math.acos((UPPER_ARM ** 2 + length ** 2 - LOWER_ARM ** 2) / (2 * UPPER_ARM * length))
    upper = towards + bend  # the elbow behind the line from shoulder to hand
    elbow = (sy - UPPER_ARM * math.cos(upper), sz - UPPER_ARM * math.sin(upper))
    fore = math.atan2(-(target[2] - elbow[1]), -(target[1] - elbow[0]))
    return math.degrees(upper) - TORSO_LEAN, math.degrees(fore - upper)


# The arm angles are about X in the engine's sense (left-handed); in the model's right-handed axes a turn
# about X keeps its sign, since the mirror is on X.
ARM_UPPER, ARM_FORE = reach(GRIP)

RIDER = [
    ("Hips", None, (0, 0, 0), (0, 0, 0), lambda b: b.box((0, 0.02, 0), (0.36, 0.2, 0.24)), "Trousers", NAVY),
    ("Torso", "Hips", TORSO_JOINT, (TORSO_LEAN, 0, 0), None,
     [("Jersey", ORANGE, lambda b: b.box((0, 0.26, 0), (0.42, 0.52, 0.24))),
      ("White", WHITE, lambda b: (b.box((0, 0.34, 0.125), (0.1, 0.34, 0.01)), b.box((0, 0.34, -0.125), (0.1, 0.34, 0.01))))], None),
    ("Head", "Torso", (0, 0.54, 0), (-TORSO_LEAN + 8, 0, 0), None,
     [("Helmet", RED, lambda b: (b.ball((0, 0.16, 0), 0.16, 6, 10), b.box((0, 0.08, 0.14), (0.2, 0.06, 0.1)),
                                 b.box((0, 0.27, 0.13), (0.22, 0.03, 0.12)))),
      ("Visor", VISOR, lambda b: b.box((0, 0.17, 0.12), (0.22, 0.09, 0.1)))], None),
    ("UpperArm.L", "Torso", SHOULDER, (ARM_UPPER, 0, 14), limb(UPPER_ARM, 0.12, 0.12), "Jersey", ORANGE),
    ("LowerArm.L", "UpperArm.L", (0, -UPPER_ARM, 0), (ARM_FORE, 0, 0), None, forearm(LOWER_ARM), None),
    ("UpperArm.R", "Torso", (-SHOULDER[0], SHOULDER[1], SHOULDER[2]), (ARM_UPPER, 0, -14), limb(UPPER_ARM, 0.12, 0.12), "Jersey", ORANGE),
    ("LowerArm.R", "UpperArm.R", (0, -UPPER_ARM, 0), (ARM_FORE, 0, 0), None, forearm(LOWER_ARM), None),
    ("UpperLeg.L", "Hips", (0.11, -0.05, 0), (-70, 0, 6), limb(UPPER_LEG, 0.16, 0.16), "Trousers", NAVY),
    ("LowerLeg.L", "UpperLeg.L", (0, -UPPER_LEG, 0), (85, 0, 0), None, shin(LOWER_LEG), None),
    ("UpperLeg.R", "Hips", (-0.11, -0.05, 0), (-70, 0, -6), limb(UPPER_LEG, 0.16, 0.16), "Trousers", NAVY),
    ("LowerLeg.R", "UpperLeg.R", (0, -UPPER_LEG, 0), (85, 0, 0), None, shin(LOWER_LEG), None),
]


def rider(path):
    g = Gltf()
    index = {}
    for name, parent, joint, euler, build, colour_name, rgb in RIDER:
        index[name] = g.part(name, colour_name, rgb, build, index.get(parent), joint, euler)
    g.write(path)


def rider_bones():
    """The bones in the engine's axes (X mirrored: position x and the Y and Z turns change sign)."""
    return [{"name": n, "parent": p, "position": [-j[0], j[1], j[2]], "rotation": [e[0], -e[1], -e[2]]}
            for n, p, j, e, _, _, _ in RIDER]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "content", "models"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    bike(os.path.join(args.out, "Bike.gltf"))
    gyroscooter(os.path.join(args.out, "Gyroscooter.gltf"))
    rider(os.path.join(args.out, "Rider.gltf"))


if __name__ == "__main__":
    main()
