#!/usr/bin/env python3
"""Writes assets/art/attack.svg: the night attack scene (GfxAttackMenu), its
backgrounds, its timeline and its 17 vignettes, and the panel border
(GfxResultsBorder) the vignettes' panels get.

A vignette is a short picture story: panels (a group whose first child is
the picture) and captions (text fields, filled with the attack's names and
upper-cased by the game), in the order they slide in. The people, zombies,
weapons and skylines are drawn from a few building blocks so that every
panel keeps the flat style of the map and the portraits. Run it from the
source root after a change; the SVG file is what the game reads.

Coordinates: the 1024 x 600 design; a figure stands on its origin, about
170 units tall at scale 1, and faces right (facing=-1 mirrors it).
"""
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FONT = 'font-family="DejaVu Sans"'

INK = "#1b1f24"
ZSKIN, ZDARK = "#8fae6b", "#5f7a45"
SKINS = ["#f1c8a0", "#d9a27a", "#a8704a", "#7a4a2c"]
BLOOD = "#9e1b1b"
GORE = "#6f8f3a"


def f(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


# ---- figures ----------------------------------------------------------------------------

def limb(x, y, a1, a2, l1, l2, w, c1, c2, facing, end=None):
    """A two-part limb from (x, y): angles in degrees, 0 straight down, 90 forward.
    Returns the drawing and the end point."""
    r1, r2 = math.radians(a1), math.radians(a1 + a2)
    x1, y1 = x + facing * l1 * math.sin(r1), y + l1 * math.cos(r1)
    x2, y2 = x1 + facing * l2 * math.sin(r2), y1 + l2 * math.cos(r2)
    d = (f'<path d="M{f(x)} {f(y)}L{f(x1)} {f(y1)}" stroke="{c1}" stroke-width="{f(w)}" stroke-linecap="round"/>'
         f'<path d="M{f(x1)} {f(y1)}L{f(x2)} {f(y2)}" stroke="{c2}" stroke-width="{f(w * 0.9)}" stroke-linecap="round"/>')
    if end:
        d += end(x2, y2)
    return d, (x2, y2), math.degrees(r2)


class Pose:
    """Arm and leg angles: (upper, lower) each; back limbs first."""

    def __init__(self, arm_b=(10, 20), arm_f=(-10, 20), leg_b=(-12, 8), leg_f=(12, -4), lean=0, head=0):
        self.arm_b, self.arm_f, self.leg_b, self.leg_f, self.lean, self.head = arm_b, arm_f, leg_b, leg_f, lean, head


STAND = Pose()
WALK = Pose(arm_b=(-25, 15), arm_f=(30, 20), leg_b=(-20, 15), leg_f=(22, -5))
LURCH = Pose(arm_b=(80, 5), arm_f=(95, -5), leg_b=(-15, 10), leg_f=(18, -4), lean=8, head=6)


def person(x, y, s=1.0, facing=1, pose=STAND, skin=SKINS[0], shirt="#3f6e8c", pants="#3a3f4a",
           hair="#3a2818", hair_style="short", face="calm", zombie=False, sleeves=False, extra_f="", extra_b="",
           mono=None, beard=None, dress=False):
    """A standing figure; returns (drawing, front hand, front forearm angle, back hand)."""
    if zombie:
        skin = skin if skin != SKINS[0] else ZSKIN
    if mono:
        skin = shirt = pants = hair = mono
    dark = mono or INK
    hip = (0, -78)
    sh = (0, -134)
    lean = pose.lean
    # the upper body leans forward around the hip
    lx = facing * math.sin(math.radians(lean)) * 56
    sh = (sh[0] + lx, sh[1])
    skin_arm = shirt if sleeves else skin
    out = []
    shoe = lambda ex, ey: f'<ellipse cx="{f(ex + facing * 4)}" cy="{f(ey + 2)}" rx="9" ry="5" fill="{dark}"/>'
    d, _, _ = limb(hip[0] - 3, hip[1], pose.leg_b[0], pose.leg_b[1], 38, 38, 13, pants, pants, facing, shoe)
    out.append(f'<g opacity="{1 if mono else 0.85}">{d}</g>' if not mono else d)
    hand = lambda ex, ey: f'<circle cx="{f(ex)}" cy="{f(ey)}" r="6" fill="{skin}"/>'
    d, hand_b, ang_b = limb(sh[0], sh[1] + 3, pose.arm_b[0], pose.arm_b[1], 30, 30, 11, shirt, skin_arm, facing, hand)
    out.append(extra_b)
    out.append(d if mono else f'<g opacity="0.85">{d}</g>')
    # torso
    tx0, tx1 = -15, 15
    hem = hip[1] + (14 if dress else 4)
    if zombie and not mono:
        torn = "".join(f"l{f(3.5)} {6 if i % 2 else -6}" for i in range(9))
        out.append(f'<path d="M{f(sh[0] + tx0)} {f(sh[1] - 4)}h30L{f(tx1 + 2)} {f(hem)}{torn.replace("l3.5", "l-3.5")}z" '
                   f'fill="{shirt}"/>')
    else:
        w = 19 if dress else 15
        out.append(f'<path d="M{f(sh[0] + tx0)} {f(sh[1] - 4)}h30L{f(w)} {f(hem)}H{f(-w)}z" fill="{shirt}" '
                   f'stroke="{shirt}" stroke-width="6" stroke-linejoin="round"/>')
    d, _, _ = limb(hip[0] + 3, hip[1], pose.leg_f[0], pose.leg_f[1], 38, 38, 13, pants, pants, facing, shoe)
    out.append(d)
    # head
    hx, hy = sh[0] + facing * (3 + pose.head), sh[1] - 22
    out.append(f'<rect x="{f(sh[0] - 5)}" y="{f(sh[1] - 12)}" width="10" height="12" fill="{skin}"/>')
    out.append(f'<circle cx="{f(hx)}" cy="{f(hy)}" r="16" fill="{skin}"/>')
    out.append(f'<path d="M{f(hx + facing * 14)} {f(hy - 2)}l{f(facing * 5)} 6l{f(-facing * 5)} 2" fill="{skin}"/>')
    if not mono:
        out.append(hair_draw(hx, hy, facing, hair, hair_style))
        out.append(face_draw(hx, hy, facing, face, zombie))
        if beard:
            out.append(f'<path d="M{f(hx + facing * 2)} {f(hy + 7)}q{f(facing * 8)} -4 {f(facing * 15)} 0" stroke="{beard}" '
                       f'stroke-width="4.5" stroke-linecap="round" fill="none"/>')
    d, hand_f, ang_f = limb(sh[0], sh[1] + 3, pose.arm_f[0], pose.arm_f[1], 30, 30, 11, shirt, skin_arm, facing, hand)
    out.append(d)
    out.append(extra_f)
    body = "".join(out)
    tr = f"translate({f(x)} {f(y)})" + (f" scale({f(s)})" if s != 1 else "")
    g = f'<g transform="{tr}">{body}</g>'
    conv = lambda p: (x + p[0] * s, y + p[1] * s)
    return g, conv(hand_f), ang_f, conv(hand_b)


def hair_draw(hx, hy, facing, col, style):
    if style == "bald":
        return ""
    back = -facing
    if style == "long":
        # down the back of the head, clear of the face
        return (f'<path d="M{f(hx + facing * 12)} {f(hy - 10)}Q{f(hx)} {f(hy - 24)} {f(hx + back * 16)} {f(hy - 4)}'
                f'L{f(hx + back * 18)} {f(hy + 26)}L{f(hx + back * 6)} {f(hy + 24)}L{f(hx + back * 4)} {f(hy - 4)}z" fill="{col}"/>'
                f'<path d="M{f(hx - 17)} {f(hy - 3)}a17 14 0 0 1 34 0q-17 -6 -34 0z" fill="{col}"/>')
    if style == "bun":
        return (f'<circle cx="{f(hx + back * 12)}" cy="{f(hy - 14)}" r="8" fill="{col}"/>'
                f'<path d="M{f(hx - 17)} {f(hy - 1)}a17 15 0 0 1 34 0q-17 -8 -34 0z" fill="{col}"/>')
    if style == "cap":
        return (f'<path d="M{f(hx - 17)} {f(hy - 3)}a17 15 0 0 1 34 0z" fill="{col}"/>'
                f'<path d="M{f(hx + facing * 10)} {f(hy - 4)}h{f(facing * 16)}v3h{f(-facing * 16)}z" fill="{col}"/>')
    if style == "clown":
        return (f'<circle cx="{f(hx - 16)}" cy="{f(hy - 6)}" r="10" fill="{col}"/><circle cx="{f(hx + 16)}" cy="{f(hy - 6)}" r="10" fill="{col}"/>'
                f'<circle cx="{f(hx - 6)}" cy="{f(hy - 16)}" r="8" fill="{col}"/><circle cx="{f(hx + 8)}" cy="{f(hy - 16)}" r="8" fill="{col}"/>')
    return f'<path d="M{f(hx - 17)} {f(hy + 2)}a17 17 0 0 1 34 -4q-14 -6 -30 2z" fill="{col}"/>'


def face_draw(hx, hy, facing, kind, zombie):
    ex = hx + facing * 8
    if zombie:
        return (f'<circle cx="{f(ex)}" cy="{f(hy - 3)}" r="4.5" fill="#f4f0c8"/><circle cx="{f(ex + facing)}" cy="{f(hy - 3)}" r="2" fill="{BLOOD}"/>'
                f'<path d="M{f(hx + facing * 4)} {f(hy + 7)}h{f(facing * 12)}v5h{f(-facing * 12)}z" fill="#3a1414"/>'
                f'<path d="M{f(hx + facing * 6)} {f(hy + 7)}v2.5M{f(hx + facing * 10)} {f(hy + 7)}v2.5M{f(hx + facing * 14)} {f(hy + 7)}v2.5" '
                f'stroke="#f4f0c8" stroke-width="2"/>'
                f'<path d="M{f(hx - facing * 8)} {f(hy - 10)}l5 4" stroke="{ZDARK}" stroke-width="3"/>')
    if kind == "shout":
        m = f'<ellipse cx="{f(hx + facing * 9)}" cy="{f(hy + 8)}" rx="4" ry="5" fill="#5a1a1a"/>'
    elif kind == "grin":
        m = f'<path d="M{f(hx + facing * 3)} {f(hy + 6)}q{f(facing * 6)} 5 {f(facing * 12)} 0" stroke="#5a2a22" stroke-width="2.5" fill="none"/>'
    elif kind == "closed":
        return (f'<path d="M{f(ex - 4)} {f(hy - 3)}q4 3 8 0" stroke="{INK}" stroke-width="2" fill="none"/>'
                f'<path d="M{f(hx + facing * 4)} {f(hy + 7)}h{f(facing * 8)}" stroke="#5a2a22" stroke-width="2"/>')
    else:
        m = f'<path d="M{f(hx + facing * 5)} {f(hy + 7)}h{f(facing * 8)}" stroke="#5a2a22" stroke-width="2.5" stroke-linecap="round"/>'
    brow = f'<path d="M{f(ex - 5)} {f(hy - 10)}h{f(9)}" stroke="{INK}" stroke-width="2.5"/>'
    return f'<circle cx="{f(ex)}" cy="{f(hy - 3)}" r="2.6" fill="{INK}"/>' + brow + m


def zombie(x, y, s=1.0, facing=-1, pose=LURCH, shirt="#6a5a7a", pants="#3f3a4a", hair="#4a4030", **kw):
    return person(x, y, s, facing, pose, shirt=shirt, pants=pants, hair=hair, zombie=True, **kw)[0]


# ---- props ------------------------------------------------------------------------------

def rot(x, y, a, body, s=1.0):
    sc = f" scale({f(s)})" if s != 1 else ""
    return f'<g transform="translate({f(x)} {f(y)}) rotate({f(a)}){sc}">{body}</g>'


BAT = '<path d="M-4 6L-3 -62Q0 -72 3 -62L4 6z" fill="#c9955a"/><rect x="-4.5" y="-2" width="9" height="14" rx="3" fill="#3a2a1a"/>'
PISTOL = '<path d="M-4 -4h34v10h-22l-4 18h-10l3 -18h-1z" fill="#3b3f45"/><rect x="-4" y="-7" width="32" height="4" fill="#5b6068"/>'
RIFLE = ('<rect x="-10" y="-4" width="96" height="6" fill="#4a4f57"/><path d="M-40 -6h34v10l-8 12h-26z" fill="#9a6b3a"/>'
         '<rect x="14" y="-13" width="28" height="8" rx="3" fill="#2e3238"/>')
SHOTGUN = ('<rect x="-6" y="-5" width="80" height="7" fill="#4a4f57"/><rect x="0" y="2" width="56" height="4" fill="#4a4f57"/>'
           '<path d="M-36 -6h30v10l-6 14h-24z" fill="#8b5a2b"/>')
BINOCS = ('<rect x="-8" y="-14" width="16" height="13" rx="4" fill="#2e3238"/><rect x="-8" y="1" width="16" height="13" rx="4" fill="#2e3238"/>'
          '<rect x="6" y="-12" width="5" height="9" fill="#6f9fc0"/><rect x="6" y="3" width="5" height="9" fill="#6f9fc0"/>')
BINOCS_SIDE = '<rect x="-4" y="-8" width="26" height="14" rx="5" fill="#2e3238"/><rect x="20" y="-7" width="4" height="12" fill="#6f9fc0"/>'
TORCH = ('<rect x="-3" y="-6" width="6" height="40" fill="#7a5230"/>'
         '<path d="M0 -40c-12 10 -12 24 0 34c12 -10 12 -24 0 -34z" fill="#f08a24"/>'
         '<path d="M0 -28c-6 6 -6 14 0 20c6 -6 6 -14 0 -20z" fill="#ffd65a"/>')
MUG = '<rect x="-8" y="-10" width="16" height="18" rx="2" fill="#e8e4dc"/><path d="M8 -6h4a4 4 0 0 1 0 8h-4" stroke="#e8e4dc" stroke-width="3" fill="none"/>'
BOTTLE = ('<path d="M-6 -2h12v20a4 4 0 0 1 -4 4h-4a4 4 0 0 1 -4 -4z" fill="#5a8a4a"/><rect x="-3" y="-10" width="6" height="9" fill="#5a8a4a"/>'
          '<path d="M0 -10c-3 -6 3 -8 0 -14c6 4 6 10 0 14z" fill="#f4b942"/>')


def burst(x, y, r, n=12, fill="#f4d942", stroke="#e07a3f", inner=0.6, sw=5):
    pts = []
    for i in range(2 * n):
        rr = r if i % 2 == 0 else r * inner
        a = math.pi * i / n
        pts.append(f"{f(x + rr * math.cos(a))},{f(y + rr * math.sin(a))}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"/>'


def splat(x, y, r, col=GORE, n=9, seed=1):
    out = [f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r * 0.55)}" fill="{col}"/>']
    for i in range(n):
        a = 2 * math.pi * i / n + seed
        d = r * (0.7 + 0.5 * ((i * 37 + seed * 11) % 7) / 7)
        rr = r * (0.12 + 0.1 * ((i * 13 + seed) % 3))
        out.append(f'<path d="M{f(x)} {f(y)}L{f(x + d * math.cos(a))} {f(y + d * math.sin(a))}" stroke="{col}" '
                   f'stroke-width="{f(rr)}" stroke-linecap="round"/>')
        out.append(f'<circle cx="{f(x + d * 1.15 * math.cos(a))}" cy="{f(y + d * 1.15 * math.sin(a))}" r="{f(rr * 0.8)}" fill="{col}"/>')
    return "".join(out)


def flames(x, y, w, h, seed=0):
    """A row of flames standing on (x..x+w, y)."""
    out = []
    n = max(2, int(w / 40))
    for i in range(n):
        cx = x + (i + 0.5) * w / n
        hh = h * (0.6 + 0.4 * ((i * 7 + seed) % 5) / 4)
        ww = w / n * 0.8
        for col, k in (("#d9471f", 1.0), ("#f08a24", 0.72), ("#ffd65a", 0.42)):
            out.append(f'<path d="M{f(cx - ww * k / 2)} {f(y)}q{f(-ww * k * 0.1)} {f(-hh * k * 0.6)} {f(ww * k / 2)} {f(-hh * k)}'
                       f'q{f(ww * k * 0.6)} {f(hh * k * 0.5)} {f(ww * k / 2)} {f(hh * k)}z" fill="{col}"/>')
    return "".join(out)


def smoke(x, y, w, h, col="#2a2a32", op=0.7):
    out = []
    for i in range(5):
        out.append(f'<circle cx="{f(x + w * (0.2 + 0.15 * i))}" cy="{f(y - h * (0.2 + 0.17 * i))}" r="{f(w * (0.18 + 0.04 * i))}" fill="{col}"/>')
    return f'<g opacity="{op}">{"".join(out)}</g>'


def building(x, base, w, h, col, win="#f4d97a", lit=0.4, seed=0, roof=None):
    out = [f'<rect x="{f(x)}" y="{f(base - h)}" width="{f(w)}" height="{f(h)}" fill="{col}"/>']
    if roof:
        out.append(f'<rect x="{f(x - 3)}" y="{f(base - h - 6)}" width="{f(w + 6)}" height="6" fill="{roof}"/>')
    cols = max(1, int((w - 10) / 18))
    rows = max(1, int((h - 16) / 24))
    wins = []
    for r in range(rows):
        for c in range(cols):
            on = ((r * 7 + c * 13 + seed * 5) % 10) / 10 < lit
            wx = x + 8 + c * (w - 16) / cols
            wy = base - h + 12 + r * 24
            wins.append((wx, wy, on))
    lit_d = "".join(f"M{f(a)} {f(b)}h8v11h-8z" for a, b, on in wins if on)
    dark_d = "".join(f"M{f(a)} {f(b)}h8v11h-8z" for a, b, on in wins if not on)
    if dark_d:
        out.append(f'<path d="{dark_d}" fill="#000000" opacity="0.25"/>')
    if lit_d:
        out.append(f'<path d="{lit_d}" fill="{win}"/>')
    return "".join(out)


def moon(x, y, r, col="#f3ecd2"):
    return (f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r * 1.6)}" fill="{col}" opacity="0.12"/>'
            f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{col}"/>'
            f'<circle cx="{f(x - r * 0.3)}" cy="{f(y - r * 0.2)}" r="{f(r * 0.18)}" fill="#000000" opacity="0.08"/>'
            f'<circle cx="{f(x + r * 0.35)}" cy="{f(y + r * 0.3)}" r="{f(r * 0.12)}" fill="#000000" opacity="0.08"/>')


def wall(x, y, w, h=40, col="#6b4f35", dark="#4e3824"):
    """The fort's palisade: pointed stakes."""
    n = int(w / 22) + 1
    d = "".join(f"M{f(x + i * 22)} {f(y + h)}v{f(-h)}l11 -14l11 14v{f(h)}z" for i in range(n))
    return (f'<path d="{d}" fill="{col}"/><rect x="{f(x)}" y="{f(y + h * 0.25)}" width="{f(w)}" height="7" fill="{dark}"/>'
            f'<rect x="{f(x)}" y="{f(y + h * 0.7)}" width="{f(w)}" height="7" fill="{dark}"/>')


def sky(w, h, grad):
    return f'<rect width="{w}" height="{h}" fill="url(#{grad})"/>'


GRADIENTS = {
    "night": ("#0e1830", "#2c3e63"),
    "dusk": ("#3a1430", "#e0703a"),
    "fire": ("#2a0c0c", "#b8401c"),
    "fog": ("#0f1c1a", "#3f5a4e"),
    "dawn": ("#27324a", "#8a7f9a"),
    "room": ("#2a2622", "#4a4038"),
    "scope": ("#1d2a20", "#3f5a3a"),
    "mud": ("#3a3a36", "#24221f"),
}


def gradients():
    out = []
    for k, (a, b) in GRADIENTS.items():
        out.append(f'<linearGradient id="{k}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{a}"/>'
                   f'<stop offset="1" stop-color="{b}"/></linearGradient>')
    out.append('<radialGradient id="vignetteDark" cx="0.5" cy="0.5" r="0.7"><stop offset="0.55" stop-color="#000" stop-opacity="0"/>'
               '<stop offset="1" stop-color="#000" stop-opacity="0.55"/></radialGradient>')
    return "".join(out)


# ---- shared drawing ---------------------------------------------------------------------

def shared_defs():
    """Drawing used in many places, once: the horde's silhouettes and the skylines."""
    sil = person(0, 0, 1, -1, LURCH, mono="#0b0d10")[0]
    sil2 = person(0, 0, 1, -1, Pose(arm_b=(70, 20), arm_f=(100, 10), leg_b=(-22, 15), leg_f=(10, 0), lean=14, head=4),
                  mono="#0b0d10")[0]
    # one path for the blocks and one for the lit windows: the skyline is drawn in many leaves
    blocks, lit = [], []
    for i, (x, w, h) in enumerate([(0, 70, 150), (66, 50, 210), (112, 90, 120), (196, 60, 260), (252, 80, 170),
                                   (330, 44, 300), (370, 96, 140), (460, 64, 230), (520, 110, 160), (626, 54, 280),
                                   (676, 90, 190), (762, 70, 250), (828, 100, 130), (924, 60, 210), (980, 80, 160),
                                   (1056, 60, 120)]):
        blocks.append(f"M{x} 0v{-h}h{w}v{h}z")
        cols, rows = max(1, (w - 10) // 18), max(1, (h - 16) // 24)
        for r in range(rows):
            for c in range(cols):
                if (r * 7 + c * 13 + i * 5) % 10 < 3:
                    lit.append(f"M{f(x + 8 + c * (w - 16) / cols)} {-h + 12 + r * 24}h8v11h-8z")
    skyline = f'<path d="{"".join(blocks)}" fill="#161c2a"/><path d="{"".join(lit)}" fill="#f4d97a"/>'
    return (f'<g id="zsil">{sil}</g><g id="zsil2">{sil2}</g><g id="skyline">{skyline}</g>'
            f'<g id="zguy">{zombie(0, 0)}</g>'
            f'<g id="zgal">{zombie(0, 0, shirt="#8a3a4a", hair="#5a3a20", hair_style="long", skin="#9fb87a")}</g>'
            f'<g id="zfat">{zombie(0, 0, shirt="#5a6a7a", pants="#2e333c", hair_style="bald", skin="#a3b27a")}</g>')


def use(ref, x, y, s=1.0, flip=False, op=None):
    sx = -s if flip else s
    o = f' opacity="{op}"' if op is not None else ""
    sc = f" scale({f(sx)} {f(s)})" if (s != 1 or flip) else ""
    return f'<use href="#{ref}" transform="translate({f(x)} {f(y)}){sc}"{o}/>'


def horde(x0, y, n, s, spread, seed=0, op=None):
    out = []
    for i in range(n):
        k = (i * 37 + seed * 13) % 11
        out.append(use("zsil" if (i + seed) % 2 else "zsil2", x0 + i * spread + k * 2, y + (k % 4) * 4,
                       s * (0.9 + 0.02 * k), op=op))
    return "".join(out)


# ---- panels and captions ----------------------------------------------------------------

CLIPS = {}
EXTRA_CLIPS = {}


def clip_id(w, h):
    key = f"pic{w}x{h}"
    CLIPS[key] = (w, h)
    return key


def panel(x, y, w, h, body):
    """A panel: its picture first (the frame the border is sized to), then the
    scene drawn in it, clipped to the frame and outlined."""
    c = clip_id(w, h)
    return (f'<g transform="translate({x} {y})"><rect data-name="picture" width="{w}" height="{h}" fill="{INK}"/>'
            f'<g data-kind="shape" data-name="scene"><g clip-path="url(#{c})">{body}</g>'
            f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" fill="none" stroke="{INK}" stroke-width="3"/></g></g>')


def caption(n, x, y, w, content, lines=3):
    """A caption on its panel: white bold text; the game draws the black box."""
    size = 15
    h = round(2 + lines * 1.164 * size + 4, 1)
    return (f'<text data-name="caption{n}" data-box="{x} {y} {w} {h}" data-multiline="1" data-wordwrap="1" '
            f'x="{x + 2}" y="{round(y + 2 + 0.93 * size, 1)}" font-size="{size}" font-weight="bold" fill="#ffffff">'
            f'{content}</text>')


# Panel layouts: pictures inside 57..967 x 112..488, room for the 17-unit borders.
TWO = [(57, 112, 430, 376), (537, 112, 430, 376)]
THREE = [(57, 112, 280, 376), (372, 112, 280, 376), (687, 112, 280, 376)]
WIDE_NARROW = [(57, 112, 560, 376), (667, 112, 300, 376)]
NARROW_WIDE = [(57, 112, 300, 376), (407, 112, 560, 376)]
WIDE_INSET = [(57, 112, 910, 376), (637, 272, 310, 196)]


def vignette(name, layout, bodies, captions, first=False, spots=None):
    """Panels and captions in the order they slide in; a caption follows its panel.
    spots: per caption, 'top' or 'bottom' of its panel (top by default)."""
    hide = "" if first else ' data-visible="0" display="none"'
    out = [f'<g data-name="{name}"{hide}>']
    spots = spots or ["top"] * len(captions)
    for i, ((x, y, w, h), body) in enumerate(zip(layout, bodies)):
        out.append(panel(x, y, w, h, body(w, h)))
        if i < len(captions) and captions[i]:
            cy = y + 12 if spots[i] == "top" else y + h - 62
            out.append(caption(i + 1, x + 14, cy, min(w - 34, 420), captions[i]))
    out.append("</g>")
    return "\n".join(out)


# ---- the scenes -------------------------------------------------------------------------

def night_street(w, h, grad="night", moon_at=None, ground="#23262c"):
    m = moon(*moon_at) if moon_at else ""
    return (sky(w, h, grad) + m + use("skyline", -40, h - 70, 0.9, op=0.9)
            + f'<rect y="{h - 70}" width="{w}" height="70" fill="{ground}"/>')


def bat_smash():
    def p1(w, h):
        hero, hand, ang, _ = person(150, h - 30, 1.25, 1, Pose(arm_b=(150, 40), arm_f=(165, 30), leg_b=(-20, 10), leg_f=(18, 0), lean=-6),
                                    skin=SKINS[1], shirt="#b03a2e", pants="#2e3a4a", hair="#2a1a10", face="shout", sleeves=False,
                                    extra_f="")
        bat = rot(hand[0], hand[1], 200, BAT, 1.25)
        return night_street(w, h, moon_at=(w - 80, 70, 30)) + hero + bat + use("zguy", 330, h - 30, 1.25)
    def p2(w, h):
        # the bat meets the zombie's head: the head sits on the impact
        zx, zs = w * 0.6, 1.7
        hx, hy = zx + 24 * zs, h + 16 - 156 * zs
        z = zombie(zx, h + 16, zs, -1, Pose(arm_b=(40, 20), arm_f=(60, 10), leg_b=(-10, 0), leg_f=(10, 0), lean=-18, head=-10),
                   shirt="#6a5a7a")
        bx, by = hx - 20, hy + 8
        return (sky(w, h, "fire") + burst(bx, by, 90, 14) + z + splat(hx + 40, hy - 20, 36, GORE, seed=2)
                + splat(hx + 70, hy + 30, 14, GORE, 6, 4) + rot(bx - 107, by + 62, 60, BAT, 2.0)
                + f'<path d="M{f(bx - 190)} {f(by + 40)}l70 -10M{f(bx - 200)} {f(by + 90)}l80 -30M{f(bx - 170)} {f(by + 140)}l60 -40" '
                f'stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.7"/>')
    return vignette("batSmash", TWO, [p1, p2], ["They came over the wall at midnight.", "Batter up."], first=True)


def punch_man():
    def p1(w, h):
        z = use("zfat", w * 0.62, h - 30, 1.3)
        hero = person(w * 0.3, h - 30, 1.3, 1, Pose(arm_b=(60, 70), arm_f=(40, 100), leg_b=(-18, 8), leg_f=(16, 0)),
                      skin=SKINS[2], shirt="#e0a030", pants="#3a3f4a", hair="#1a1a1a", face="calm")[0]
        return sky(w, h, "room") + '<rect y="%d" width="%d" height="60" fill="#3a322a"/>' % (h - 60, w) + hero + z
    def p2(w, h):
        hero, hand, _, _ = person(w * 0.22, h + 40, 2.0, 1, Pose(arm_b=(40, 40), arm_f=(92, 0), leg_b=(-10, 0), leg_f=(10, 0), lean=10),
                                  skin=SKINS[2], shirt="#e0a030", pants="#3a3f4a", hair="#1a1a1a", face="shout")
        z = zombie(w * 0.8, h + 30, 2.0, -1, Pose(arm_b=(20, 20), arm_f=(40, 20), leg_b=(-10, 0), leg_f=(10, 0), lean=-22, head=-12),
                   shirt="#5a6a7a", hair_style="bald", skin="#a3b27a")
        return (sky(w, h, "dusk") + z + hero + burst(hand[0] + 24, hand[1], 70, 10, "#ffffff", "#e0503f", 0.5)
                + splat(hand[0] + 60, hand[1] - 40, 22, GORE, seed=4)
                + '<path d="M%d 90l-60 -30M%d 130l-70 0" stroke="#ffffff" stroke-width="5" opacity="0.7"/>' % (w - 40, w - 30))
    return vignette("punchMan", TWO, [p1, p2], ["Out of bullets, out of patience.", "One punch. Lights out."])


def exploding_head():
    def p1(w, h):
        hero, hand, ang, _ = person(110, h - 30, 1.3, 1, Pose(arm_b=(80, 10), arm_f=(88, 0), leg_b=(-16, 6), leg_f=(18, 0)),
                                    skin=SKINS[0], shirt="#4f6b3a", pants="#3a3a30", hair="#c0602a", hair_style="cap")
        gun = rot(hand[0] - 10, hand[1], 0, SHOTGUN, 1.3)
        return night_street(w, h, "fog") + hero + gun + use("zgal", w - 70, h - 30, 1.3)
    def p2(w, h):
        z = zombie(w * 0.5, h + 70, 2.2, -1, Pose(arm_b=(60, 10), arm_f=(80, 0), leg_b=(0, 0), leg_f=(0, 0)),
                   shirt="#8a3a4a", skin="#9fb87a", mono=None, hair_style="bald")
        # the head is gone: cover it with the blast
        return (sky(w, h, "fog") + z + burst(w * 0.5, h * 0.32, 95, 16, "#f4d942", "#f08a24")
                + splat(w * 0.5, h * 0.3, 80, GORE, 11, 3) + splat(w * 0.35, h * 0.15, 25, BLOOD, 7, 5)
                + splat(w * 0.7, h * 0.2, 20, GORE, 7, 6))
    return vignette("explodingHead", TWO, [p1, p2], ["It kept coming.", "Then it didn't."])


def exploding_zombie():
    def p1(w, h):
        hero, hand, _, _ = person(90, h - 30, 1.2, 1, Pose(arm_b=(30, 20), arm_f=(160, 20), leg_b=(-18, 8), leg_f=(20, 0), lean=-4),
                                  skin=SKINS[3], shirt="#3f6e8c", pants="#2e333c", hair="#1a1a1a", hair_style="short")
        return (night_street(w, h, moon_at=(60, 60, 22)) + hero + rot(hand[0], hand[1] - 10, 20, BOTTLE, 1.3)
                + use("zguy", w - 50, h - 30, 1.1) + use("zfat", w - 130, h - 28, 1.1) + use("zgal", w - 210, h - 32, 1.05))
    def p2(w, h):
        return (sky(w, h, "fire") + use("skyline", -40, h - 60, 0.9) + f'<rect y="{h - 60}" width="{w}" height="60" fill="#1d1414"/>'
                + burst(w / 2, h * 0.55, 170, 18, "#f08a24", "#d9471f", 0.55, 8) + burst(w / 2, h * 0.55, 100, 14, "#ffd65a", "#f4b942", 0.6)
                + rot(w * 0.18, h * 0.25, -40, '<path d="M-8 -30l16 0 4 60h-24z" fill="#8fae6b"/>')
                + rot(w * 0.82, h * 0.3, 50, '<path d="M-7 -28l14 0 3 56h-20z" fill="#6a5a7a"/>')
                + '<circle cx="%d" cy="%d" r="20" fill="#8fae6b"/>' % (w * 0.75, h * 0.15)
                + splat(w * 0.3, h * 0.7, 30, GORE, 8, 1) + splat(w * 0.7, h * 0.75, 26, GORE, 8, 2))
    return vignette("explodingZombie", WIDE_NARROW, [p1, p2], ["A little gift for the horde.", "Boom."])


def sniper():
    def p1(w, h):
        # the watchtower with the shooter lying on its roof
        tower = ('<path d="M%d %dl30 -220h80l30 220" stroke="#5a4030" stroke-width="10" fill="none"/>'
                 '<path d="M%d %dl110 -160M%d %dl-110 -160" stroke="#5a4030" stroke-width="6"/>'
                 % (w - 200, h, w - 190, h, w - 80, h))
        deck = '<rect x="%d" y="%d" width="150" height="16" fill="#6b4f35"/>' % (w - 205, h - 236)
        lying = ('<g transform="translate(%d %d)">' % (w - 195, h - 244)
                 + '<rect x="0" y="-12" width="90" height="16" rx="7" fill="#4f6b3a"/><rect x="-30" y="-10" width="36" height="12" rx="6" fill="#3a3a30"/>'
                 '<circle cx="100" cy="-12" r="12" fill="#d9a27a"/><path d="M88 -18a12 12 0 0 1 24 0z" fill="#3a4a2a"/>'
                 + rot(80, -8, 180, RIFLE, 1.0) + '</g>')
        return (sky(w, h, "night") + moon(80, 80, 34) + use("skyline", -60, h - 50, 0.8, op=0.8)
                + f'<rect y="{h - 50}" width="{w}" height="50" fill="#1f2228"/>' + horde(30, h - 40, 5, 0.55, 48, 3)
                + tower + deck + lying)
    def p2(w, h):
        cx, cy, r = w / 2, h / 2, min(w, h) * 0.42
        z = zombie(cx + 8, cy + 290, 2.2, -1, Pose(arm_b=(60, 20), arm_f=(75, 10), leg_b=(0, 0), leg_f=(0, 0)),
                   shirt="#7a5a3a", hair="#6a6a6a")
        return (f'<rect width="{w}" height="{h}" fill="#050607"/>'
                f'<g><circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="url(#scope)"/>{z}</g>'
                f'<path d="M0 0h{w}v{h}H0zM{f(cx - r)} {f(cy)}a{f(r)} {f(r)} 0 1 0 {f(2 * r)} 0a{f(r)} {f(r)} 0 1 0 {f(-2 * r)} 0z" fill="#050607" fill-rule="evenodd"/>'
                f'<path d="M{f(cx - r)} {f(cy - 60)}h{f(2 * r)}M{f(cx)} {f(cy - r)}v{f(2 * r)}" stroke="{INK}" stroke-width="2.5"/>'
                f'<circle cx="{f(cx)}" cy="{f(cy - 60)}" r="14" fill="none" stroke="#d9302a" stroke-width="3"/>'
                f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="none" stroke="#2e3238" stroke-width="10"/>')
    return vignette("sniper", WIDE_NARROW, [p1, p2], ["From the watchtower, [we] saw them coming.", "One shot. One zombie."])


def tripwire():
    def p1(w, h):
        post = lambda x: f'<rect x="{x - 5}" y="{h - 110}" width="10" height="80" fill="#6b4f35"/>'
        cans = "".join(f'<rect x="{x}" y="{h - 112 + (i % 2) * 6}" width="10" height="14" fill="#9aa3aa"/>' for i, x in enumerate(range(240, 300, 14)))
        return (sky(w, h, "dawn") + use("skyline", -30, h - 60, 0.9, op=0.7) + f'<rect y="{h - 60}" width="{w}" height="60" fill="#2a2e26"/>'
                + post(60) + post(w - 60) + f'<path d="M60 {h - 70}L{w - 60} {h - 70}" stroke="#c8d0d8" stroke-width="2"/>'
                + cans + use("zguy", w * 0.45, h - 30, 1.2) + use("zgal", w * 0.7, h - 30, 1.15))
    def p2(w, h):
        spikes = "".join(f'<path d="M{x} {h - 40}l14 -70l14 70z" fill="#8a6a4a"/>' for x in range(20, w, 40))
        # tripped on the wire, falling face first onto the stakes
        z = rot(w * 0.78, h - 100, -62, zombie(0, 0, 1.5, -1, Pose(arm_b=(150, 10), arm_f=(170, 0), leg_b=(-30, 20), leg_f=(10, 30)),
                                              shirt="#6a5a7a"))
        return (sky(w, h, "dawn") + f'<rect y="{h - 60}" width="{w}" height="60" fill="#2a2e26"/>'
                + f'<path d="M0 {h - 100}L{w} {h - 110}" stroke="#c8d0d8" stroke-width="2"/>' + z + spikes
                + burst(w * 0.3, h * 0.28, 50, 10, "#ffffff", "#e0503f", 0.5, 4)
                + '<path d="M%d %dq40 -30 80 0" stroke="#ffffff" stroke-width="5" fill="none" opacity="0.7"/>' % (w * 0.55, h * 0.3))
    return vignette("tripwire", TWO, [p1, p2], ["The wire went up at dusk.", "They never look down."])


def empty_gun():
    def p1(w, h):
        hero, hand, _, _ = person(w * 0.3, h + 60, 2.2, 1, Pose(arm_b=(85, 5), arm_f=(90, 0), leg_b=(0, 0), leg_f=(0, 0)),
                                  skin=SKINS[1], shirt="#8a6a3a", pants="#3a3f4a", hair="#2a1a10", face="calm", beard="#2a1a10")
        return (sky(w, h, "night") + hero + rot(hand[0] - 6, hand[1], 0, PISTOL, 2.2)
                + burst(hand[0] + 40, hand[1] - 50, 34, 9, "#ffffff", "#2e3238", 0.55, 3))
    def p2(w, h):
        hero = person(w * 0.2, h - 30, 1.2, 1, Pose(arm_b=(20, 40), arm_f=(60, 10), leg_b=(-20, 10), leg_f=(10, 0), lean=-10),
                      skin=SKINS[1], shirt="#8a6a3a", pants="#3a3f4a", hair="#2a1a10", face="shout", beard="#2a1a10")[0]
        return (night_street(w, h, "fire") + hero + use("zguy", w * 0.5, h - 30, 1.25) + use("zgal", w * 0.68, h - 34, 1.2)
                + use("zfat", w * 0.86, h - 28, 1.25))
    return vignette("emptyGun", TWO, [p1, p2], ["[Name] pulled the trigger. Click.", "[He] had counted the bullets wrong."])


def eye_poke():
    def p1(w, h):
        hero, hand, _, _ = person(w * 0.33, h + 10, 1.8, 1, Pose(arm_b=(50, 40), arm_f=(95, -5), leg_b=(-10, 0), leg_f=(10, 0), lean=6),
                                  skin=SKINS[0], shirt="#5a7a9a", pants="#3a3f4a", hair="#d9b25a", hair_style="long", face="shout")
        z = zombie(w * 0.75, h + 20, 1.8, -1, Pose(arm_b=(70, 10), arm_f=(80, 0), leg_b=(0, 0), leg_f=(0, 0), lean=-6, head=-4),
                   shirt="#7a5a3a")
        return sky(w, h, "room") + z + hero + burst(hand[0] + 20, hand[1] - 6, 30, 8, "#ffffff", "#e0503f", 0.5, 3)
    def p2(w, h):
        hero = person(w * 0.4, h - 30, 1.2, 1, Pose(arm_b=(60, 60), arm_f=(95, 0), leg_b=(-10, 0), leg_f=(14, 0)),
                      skin=SKINS[0], shirt="#5a7a9a", pants="#3a3f4a", hair="#d9b25a", hair_style="long", face="calm")[0]
        return (night_street(w, h, "night") + hero + use("zguy", w * 0.62, h - 30, 1.2) + use("zgal", w * 0.15, h - 30, 1.2, flip=True)
                + use("zfat", w * 0.85, h - 30, 1.2))
    def p3(w, h):
        return (sky(w, h, "night") + f'<rect y="{h - 90}" width="{w}" height="90" fill="#23262c"/>'
                + horde(-20, h - 60, 6, 0.9, 60, 2)
                + f'<ellipse cx="{w / 2}" cy="{h - 40}" rx="60" ry="10" fill="{BLOOD}"/>')
    return vignette("eyePoke", THREE, [p1, p2, p3], ["[Name] went for the eyes.", "It worked on the first one.", "Not on the rest."])


def moustache_guy():
    def p1(w, h):
        hero, hand, _, _ = person(w * 0.45, h - 40, 1.45, 1, Pose(arm_b=(10, 10), arm_f=(20, 110)),
                                  skin=SKINS[0], shirt="#2f4f6f", pants="#3a3f4a", hair="#5a3a20", face="grin", beard="#5a3a20")
        return (sky(w, h, "night") + moon(w - 60, 60, 24) + wall(0, h - 120, w, 80) + hero + rot(hand[0] + 4, hand[1] - 4, 0, MUG, 1.4))
    def p2(w, h):
        hero = person(w * 0.45, h - 40, 1.45, 1, Pose(arm_b=(10, 10), arm_f=(20, 110)),
                      skin=SKINS[0], shirt="#2f4f6f", pants="#3a3f4a", hair="#5a3a20", face="grin", beard="#5a3a20")[0]
        hands = "".join(rot(x, h - 120, a, f'<path d="M-6 0v-40M0 0v-46M6 0v-40" stroke="{ZSKIN}" stroke-width="6" stroke-linecap="round"/>'
                                           f'<rect x="-10" y="-20" width="20" height="40" rx="6" fill="{ZSKIN}"/>', 1.2)
                        for x, a in ((w * 0.22, -20), (w * 0.72, 15)))
        return sky(w, h, "night") + wall(0, h - 120, w, 80) + hero + hands
    def p3(w, h):
        return (sky(w, h, "night") + wall(0, h - 120, w, 80)
                + rot(w * 0.4, h - 40, 80, MUG, 1.4) + f'<path d="M{w * 0.45} {h - 38}q30 4 60 -2" stroke="#6b4f35" stroke-width="6" fill="none"/>'
                + f'<ellipse cx="{w * 0.6}" cy="{h - 40}" rx="50" ry="8" fill="{BLOOD}"/>')
    return vignette("moustacheGuy", THREE, [p1, p2, p3], ["[Name] took the night watch.", "[He] never saw them coming.",
                                                          "The coffee was still warm."])


def clown_zombie():
    def clown(x, y, s):
        z = person(x, y, s, -1, LURCH, skin="#e8e4dc", shirt="#d9302a", pants="#3f6e8c", hair="#e07a3f",
                   hair_style="clown", zombie=True)[0]
        dots = "".join(f'<circle cx="{f(x + dx * s)}" cy="{f(y + dy * s)}" r="{f(3.4 * s)}" fill="#f4d942"/>'
                       for dx, dy in ((-5, -94), (6, -80), (-2, -66)))
        nose = f'<circle cx="{f(x - 31 * s)}" cy="{f(y - 154 * s)}" r="{f(4.5 * s)}" fill="#d9302a"/>'
        return z + dots + nose
    def p1(w, h):
        balloon = (f'<path d="M{f(w * 0.2)} {f(h * 0.6)}q-20 -80 10 -150" stroke="#e8e4dc" stroke-width="2" fill="none"/>'
                   f'<ellipse cx="{f(w * 0.22)}" cy="{f(h * 0.6 - 180)}" rx="26" ry="32" fill="#d9302a"/>')
        return night_street(w, h, "dusk") + balloon + clown(w * 0.55, h - 30, 1.5)
    def p2(w, h):
        scared = Pose(arm_b=(165, 10), arm_f=(100, 40), leg_b=(-25, 20), leg_f=(30, -10), lean=-8)
        people = "".join(person(x, h - 30, 1.1, 1, scared, skin=sk, shirt=sh, pants="#3a3f4a", hair=hr, face="shout")[0]
                         for x, sk, sh, hr in ((w * 0.2, SKINS[0], "#b03a2e", "#3a2818"), (w * 0.45, SKINS[2], "#3c9a4a", "#1a1a1a")))
        return night_street(w, h, "fire") + people + clown(w * 0.82, h - 30, 1.2)
    return vignette("clownZombie", TWO, [p1, p2], ["Nobody expected the clown.", "[killedQuenloNames] didn't find it funny."])


def eaten_girl():
    def p1(w, h):
        hero = person(w * 0.18, h - 30, 1.3, 1, Pose(arm_b=(40, 60), arm_f=(60, 70), leg_b=(-10, 0), leg_f=(8, 0), lean=-6),
                      skin=SKINS[1], shirt="#8a3a7a", pants="#2e333c", hair="#2a1a10", hair_style="bun", face="shout")[0]
        return (sky(w, h, "room") + f'<rect y="{h - 60}" width="{w}" height="60" fill="#3a322a"/><rect x="0" y="0" width="40" height="{h}" fill="#2a2420"/>'
                + hero + use("zguy", w * 0.5, h - 30, 1.3) + use("zgal", w * 0.72, h - 30, 1.3) + use("zfat", w * 0.92, h - 30, 1.3))
    def p2(w, h):
        crouch = Pose(arm_b=(40, 30), arm_f=(60, 30), leg_b=(80, -165), leg_f=(70, -160), lean=40, head=8)
        zs = "".join(zombie(x, h + 40, 1.3, fc, crouch, shirt=sh) for x, fc, sh in ((w * 0.3, 1, "#6a5a7a"), (w * 0.7, -1, "#7a5a3a"), (w * 0.5, 1, "#5a6a7a")))
        return (sky(w, h, "fire") + f'<rect y="{h - 60}" width="{w}" height="60" fill="#2a1a1a"/>'
                + f'<ellipse cx="{w / 2}" cy="{h - 40}" rx="{w * 0.35}" ry="18" fill="{BLOOD}"/>' + zs)
    return vignette("eatenGirl", WIDE_NARROW, [p1, p2], ["The dead broke through the east wall.", "We lost [killedQuenloNames]."])


def girl_meditate():
    def sitting(x, y, s):
        return (f'<g transform="translate({f(x)} {f(y)}) scale({f(s)})">'
                '<ellipse cx="0" cy="-8" rx="46" ry="12" fill="#3a3f4a"/>'
                '<path d="M-18 -70h36l6 60h-48z" fill="#d9c7a7"/>'
                '<path d="M-16 -60l-22 44l18 4M16 -60l22 44l-18 4" stroke="#d9c7a7" stroke-width="10" stroke-linecap="round" fill="none"/>'
                '<circle cx="-20" cy="-14" r="6" fill="#f1c8a0"/><circle cx="20" cy="-14" r="6" fill="#f1c8a0"/>'
                '<rect x="-5" y="-82" width="10" height="12" fill="#f1c8a0"/><circle cy="-98" r="17" fill="#f1c8a0"/>'
                '<path d="M-18 -96a18 18 0 0 1 36 0q-18 -8 -36 0z" fill="#2a1a10"/><circle cy="-118" r="8" fill="#2a1a10"/>'
                '<path d="M-9 -98q4 3 8 0M1 -98q4 3 8 0" stroke="#1b1f24" stroke-width="2" fill="none"/>'
                '<path d="M-4 -88h8" stroke="#5a2a22" stroke-width="2"/></g>')
    def p1(w, h):
        return (sky(w, h, "dawn") + f'<circle cx="{w / 2}" cy="{h * 0.45}" r="110" fill="#f3ecd2" opacity="0.15"/>'
                + wall(0, h - 100, w, 70) + sitting(w / 2, h - 100, 1.3))
    def p2(w, h):
        return (sky(w, h, "dawn") + wall(0, h - 100, w, 70) + sitting(w / 2, h - 100, 1.3)
                + use("zguy", w * 0.85, h - 20, 1.2) + use("zgal", w * 0.15, h - 20, 1.2, flip=True))
    def p3(w, h):
        return (sky(w, h, "night") + wall(0, h - 100, w, 70) + horde(-10, h - 10, 5, 1.0, 60, 4)
                + f'<ellipse cx="{w / 2}" cy="{h - 105}" rx="46" ry="10" fill="#3a3f4a"/>')
    return vignette("girlMeditate", THREE, [p1, p2, p3], ["Calm in the face of the horde.", "Perfectly calm.",
                                                          "We will miss [killedQuenloNames]."])


def city_burn():
    def p1(w, h):
        blds = "".join(building(x, h - 40, bw, bh, "#2a2028", "#f08a24", 0.6, i) for i, (x, bw, bh) in
                       enumerate([(20, 90, 220), (120, 70, 160), (200, 110, 260), (320, 80, 190), (410, 100, 240), (520, 90, 170)]))
        fire = "".join(flames(x, h - 40 - bh + 10, bw, 90, i) for i, (x, bw, bh) in enumerate([(20, 90, 220), (200, 110, 260), (410, 100, 240)]))
        return (sky(w, h, "fire") + smoke(60, h - 200, 200, 200) + smoke(380, h - 220, 220, 220) + blds + fire
                + f'<rect y="{h - 40}" width="{w}" height="40" fill="#1a1010"/>' + horde(10, h - 20, 9, 0.5, 62, 1))
    def p2(w, h):
        watchers = "".join(person(x, h - 90, 1.2, -1, STAND, skin=sk, shirt=sh, hair=hr)[0]
                           for x, sk, sh, hr in ((w * 0.35, SKINS[0], "#3f6e8c", "#3a2818"), (w * 0.68, SKINS[3], "#8a6a3a", "#1a1a1a")))
        return (sky(w, h, "fire") + use("skyline", -200, h - 120, 0.9) + flames(0, h - 190, w, 80, 3)
                + watchers + wall(0, h - 120, w, 120))
    return vignette("cityBurn", WIDE_NARROW, [p1, p2], ["The horde overran [squaresList].", "[We] watched it burn from the walls."],
                    spots=["top", "bottom"])


def sunset_zombies():
    def p1(w, h):
        sun = (f'<circle cx="{w * 0.45}" cy="{h * 0.62}" r="120" fill="#f4b942" opacity="0.35"/>'
               f'<circle cx="{w * 0.45}" cy="{h * 0.62}" r="80" fill="#f4d942"/>')
        hill = f'<path d="M0 {h * 0.7}Q{w * 0.3} {h * 0.55} {w * 0.6} {h * 0.68}T{w} {h * 0.64}V{h}H0z" fill="#1a1016"/>'
        return (sky(w, h, "dusk") + sun + use("skyline", 560, h * 0.66, 0.7, op=0.9) + hill
                + horde(20, h * 0.8, 14, 0.6, 62, 5) + horde(60, h * 0.97, 9, 0.85, 96, 2))
    def p2(w, h):
        return (sky(w, h, "night") + moon(w * 0.8, 70, 26) + use("skyline", -30, h - 60, 0.9)
                + f'<rect y="{h - 60}" width="{w}" height="60" fill="#1a1016"/>' + horde(0, h - 30, 4, 0.9, 70, 1)
                + f'<path d="M{w * 0.3} {h - 260}v-40l40 14l-40 14" fill="#8e0f12" stroke="#1b1f24" stroke-width="3"/>')
    return vignette("sunsetZombies", WIDE_INSET, [p1, p2], ["At sunset they came for [squaresList].", "By nightfall it was theirs."],
                    spots=["top", "top"])


def zombies_spotted():
    def p1(w, h):
        hero, hand, _, _ = person(w * 0.4, h + 20, 1.5, 1, Pose(arm_b=(100, 120), arm_f=(110, 110)),
                                  skin=SKINS[2], shirt="#4f6b3a", pants="#3a3a30", hair="#1a1a1a", hair_style="cap")
        return (sky(w, h, "dusk") + wall(0, h - 120, w, 120) + hero + rot(hand[0] + 6, hand[1] + 2, 0, BINOCS_SIDE, 1.5))
    def p2(w, h):
        cx1, cx2, cy, r = w * 0.33, w * 0.67, h * 0.5, h * 0.36
        view = (sky(w, h, "dusk") + building(w * 0.3, h * 0.75, 200, 180, "#3a2a30", "#f08a24", 0.2, 4, "#2a1e24")
                + f'<rect y="{h * 0.75}" width="{w}" height="{h}" fill="#2a1e24"/>' + horde(w * 0.12, h * 0.85, 10, 0.7, 50, 2))
        EXTRA_CLIPS["binoculars"] = (f'<circle cx="{f(cx1)}" cy="{f(cy)}" r="{f(r)}"/>'
                                     f'<circle cx="{f(cx2)}" cy="{f(cy)}" r="{f(r)}"/>')
        return f'<rect width="{w}" height="{h}" fill="#050607"/><g clip-path="url(#binoculars)">{view}</g>'
    return vignette("zombiesSpotted", NARROW_WIDE, [p1, p2], ["Zombies spotted at [squaresList].", "Far too many to hold."])


def fire_girl():
    def p1(w, h):
        hero, hand, _, _ = person(w * 0.3, h - 30, 1.4, 1, Pose(arm_b=(20, 20), arm_f=(115, 35), leg_b=(-16, 6), leg_f=(20, 0)),
                                  skin=SKINS[1], shirt="#b03a2e", pants="#2e333c", hair="#c0602a", hair_style="long", face="shout")
        return (sky(w, h, "fire") + building(w * 0.5, h - 40, 180, 260, "#2a2028", "#f08a24", 0.5, 2) + flames(w * 0.5, h - 290, 180, 110, 1)
                + f'<rect y="{h - 40}" width="{w}" height="40" fill="#1a1010"/>' + hero + rot(hand[0], hand[1] + 10, 0, TORCH, 1.3)
                + use("zguy", w * 0.8, h - 30, 1.2) + use("zgal", w * 0.95, h - 30, 1.15))
    def p2(w, h):
        return (sky(w, h, "fire") + smoke(40, h - 180, 260, 220, "#1a1418", 0.8)
                + f'<path d="M40 {h - 40}l40 -120l30 40l50 -90l30 60l40 -30l30 140z" fill="#2a1a1a"/>' + flames(20, h - 40, w - 40, 200, 2)
                + f'<rect y="{h - 40}" width="{w}" height="40" fill="#1a1010"/>')
    return vignette("fireGirl", WIDE_NARROW, [p1, p2], ["[killedQuenloNames] held [squaresList] with fire.", "The fire won."])


def zombies_spotted_wide():
    def p1(w, h):
        return (sky(w, h, "night") + moon(w * 0.88, 70, 30) + use("skyline", -20, h * 0.55, 0.7, op=0.8)
                + f'<rect y="{h * 0.55}" width="{w}" height="{h}" fill="#1a1d22"/>'
                + horde(-10, h * 0.66, 22, 0.5, 44, 1) + horde(-30, h * 0.82, 16, 0.75, 62, 3) + horde(-40, h * 1.02, 11, 1.05, 90, 5))
    def p2(w, h):
        return (f'<rect width="{w}" height="{h}" fill="#3a322a"/>' + rot(w * 0.45, h * 0.55, 20, BINOCS, 2.5)
                + f'<ellipse cx="{w * 0.6}" cy="{h * 0.8}" rx="70" ry="12" fill="{BLOOD}"/>')
    return vignette("zombiesSpottedWide", WIDE_INSET, [p1, p2], ["Zombies spotted. Hundreds of them.",
                                                                 "We lost [squaresList]. And [killedQuenloNames]."])


VIGNETTES = [bat_smash, punch_man, exploding_head, exploding_zombie, sniper, tripwire, empty_gun, eye_poke, moustache_guy,
             clown_zombie, eaten_girl, girl_meditate, city_burn, sunset_zombies, zombies_spotted, fire_girl, zombies_spotted_wide]


# ---- the scene --------------------------------------------------------------------------

# The stage can be wider or taller than the design: draw the backgrounds past its edges.
BLEED = (-240, -200, 1504, 1000)
HIDDEN = ' display="none"'


def backgrounds():
    x, y, w, h = BLEED
    frames = []
    for i, (grad, extra) in enumerate((
            ("night", moon(860, 120, 44)),
            ("dusk", f'<circle cx="200" cy="420" r="130" fill="#f4b942" opacity="0.3"/>'),
            ("fog", moon(150, 110, 36, "#d8e8d0")))):
        frames.append(
            f'<g data-span="{i + 1}"{"" if i == 0 else HIDDEN}>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#{grad})"/>{extra}'
            f'{use("skyline", -1196, 470, 1.0, op=0.85)}{use("skyline", -80, 470, 1.0, op=0.85)}'
            f'{use("skyline", 1036, 470, 1.0, op=0.85)}'
            f'<rect x="{x}" y="470" width="{w}" height="{y + h - 470}" fill="url(#mud)"/></g>')
    return (f'<g data-kind="clip" data-name="background" data-frames="3" data-stop="1 2 3">' + "".join(frames)
            + f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#vignetteDark)"/></g>')


def timeline():
    """The horde walks up to the fort while the danger and its strength slide in;
    at "results" the vignette slides in over it."""
    out = []
    walkers = horde(-240, 540, 20, 0.62, 74, 2, op=0.85) + horde(-260, 584, 18, 0.85, 84, 7)
    wall_d = wall(-240, 548, 1504, 52, "#4e3824", "#3a2818")
    # frame 1, the scene at rest, shows everything in place (as a browser shows the file); the
    # timeline plays from frame 2, where the horde and the figures start off to the sides
    out.append(f'<g data-span="1"><g data-key="horde" transform="translate(0 0)">{walkers}</g></g>')
    out.append(f'<g data-span="2-29" display="none"><g data-key="horde" data-tween="linear" transform="translate(700 0)">{walkers}</g></g>')
    out.append(f'<g data-span="30-60" display="none"><g data-key="horde" transform="translate(0 0)">{walkers}</g></g>')
    out.append(wall_d)
    danger = ('<g data-name="textDefense" data-key="danger"{tw} transform="translate({x} 26)">'
              '<path d="M-6 -4h416l-14 52h-402z" fill="#000000" opacity="0.55"/>'
              '<text data-name="numDefense" data-box="0 0 400 44" x="2" y="33.5" font-size="34" fill="#e0503f" '
              'font-weight="bold">DANGER: 13%</text></g>')
    zombies = ('<g data-name="textZombies" data-key="zombies"{tw} transform="translate({x} 26)">'
               '<path d="M-10 -4h416v52h-402z" fill="#000000" opacity="0.55"/>'
               '<text data-name="numZombies" data-box="0 0 400 44" x="398" y="33.5" font-size="34" fill="#9fd18f" '
               'font-weight="bold" text-anchor="end">ZOMBIES: 42</text></g>')
    # frame 1 (the scene at rest) and the lead-in: both slide in from the sides
    out.append('<g data-span="1">' + danger.format(tw="", x=40) + zombies.format(tw="", x=584) + "</g>")
    out.append('<g data-span="2-14" display="none">' + danger.format(tw=' data-tween="linear"', x=-480)
               + zombies.format(tw=' data-tween="linear"', x=1100) + "</g>")
    out.append('<g data-span="15-60" display="none">' + danger.format(tw="", x=40) + zombies.format(tw="", x=584) + "</g>")
    # the title of the lead-in: it grows in, holds, and fades before the vignette comes
    keys = [("6-15", "scale(0.6)", "1", True), ("16-33", "scale(1)", "1", True), ("34-39", "scale(1)", "1", True),
            ("40", "scale(1.1)", "0", False)]
    for span, sc, op, tween in keys:
        tw = ' data-tween="linear"' if tween else ""
        out.append(f'<g data-span="{span}" display="none"><g data-key="title"{tw} transform="translate(512 250) {sc}" '
                   f'opacity="{op}">' + title() + '</g></g>')
    return "\n".join(out)


def title():
    return ('<path d="M-330 -56h660l-24 112h-660z" fill="#8e0f12"/><path d="M-318 -46h640l-20 92h-640z" fill="none" stroke="#f5f1e8" stroke-width="3"/>'
            '<text data-box="-320 -34 640 64" x="0" y="20" text-anchor="middle" font-size="52" font-weight="bold" '
            'fill="#f5f1e8">NIGHT ATTACK!</text>')


def done_button():
    out = ['<g data-name="doneButtonContainer"><g data-kind="button" data-name="doneButton" transform="translate(432 532)">']
    for state, colour, dy in (("up", "#e07a3f", 0), ("over", "#ef9460", 0), ("down", "#b85a28", 1)):
        d = "" if state == "up" else ' display="none"'
        out.append(f'<g data-state="{state}"{d}><rect width="160" height="48" rx="8" fill="{colour}" stroke="{INK}" stroke-width="2"/>'
                   f'<text data-name="caption" data-box="0 {12.3 + dy} 160 23.4" x="80" y="{31 + dy}" text-anchor="middle" '
                   f'font-size="18" font-weight="bold" fill="#ffffff">DONE</text></g>')
    out.append('<rect data-state="hit" display="none" width="160" height="48" rx="8"/></g></g>')
    return "".join(out)


def attack_menu():
    vign = "\n".join(v() for v in VIGNETTES)
    x, y, w, h = BLEED
    return "\n".join([
        '<!-- The night attack: the horde walks up while the danger and its strength slide in; at "results" one',
        '     vignette slides in piece by piece. "clear" is the scene at rest, "lightVersion" the start of the short',
        '     version, "end" the target of a skip. -->',
        f'<symbol id="GfxAttackMenu" overflow="visible" {FONT} data-frames="60" '
        'data-labels="clear:1 lightVersion:30 results:40 end:60" data-stop="60">',
        # clicks anywhere on the scene
        f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#000000"/>',
        backgrounds(),
        timeline(),
        f'<g data-name="container">\n{vign}\n</g>',
        done_button(),
        "</symbol>",
    ])


def border():
    # Scaled to each panel: paper with a soft shadow; the picture covers its middle.
    return ('<symbol id="GfxResultsBorder" overflow="visible">'
            '<rect x="2.5" y="3" width="100" height="100" fill="#000000" opacity="0.45"/>'
            '<rect width="100" height="100" fill="#f3eee2"/>'
            '<rect x="0.5" y="0.5" width="99" height="99" fill="none" stroke="#1b1f24" stroke-width="1"/></symbol>')


def main():
    menu = attack_menu()  # fills CLIPS
    clips = "".join(f'<clipPath id="{k}"><rect width="{w}" height="{h}"/></clipPath>' for k, (w, h) in sorted(CLIPS.items()))
    clips += "".join(f'<clipPath id="{k}">{v}</clipPath>' for k, v in sorted(EXTRA_CLIPS.items()))
    svg = "\n".join([
        '<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="600" viewBox="0 0 1024 600">',
        "<!-- Written by tools/art/attack_art.py: edit the script, not this file. -->",
        "<defs>",
        gradients() + clips,
        shared_defs(),
        border(),
        menu,
        "</defs>",
        '<use href="#GfxAttackMenu"/>',
        "</svg>",
        "",
    ])
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "art")
    with open(os.path.join(out, "attack.svg"), "w") as fh:
        fh.write(svg)


if __name__ == "__main__":
    main()
