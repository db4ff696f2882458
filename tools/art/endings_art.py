#!/usr/bin/env python3
"""Writes assets/art/endings.svg: the ten ending pictures (GfxEndingLose ...
GfxEndingSpring), each a scene of how the game ended. Run from the project root.

The ending screen shows the first child of a picture class behind its text, so
each class holds one group, "scene". The scene is drawn on the 1024 x 600
design and reaches past it on every side, so that wide and tall windows show no
edge. The dated text covers the middle of the lower half (x 212..812,
y 330..520) and CONTINUE sits below it: what tells the story stands above
y 330 or at the sides.
"""
import os

from scene_kit import (SKINS, flag, g, iso_box, leafy, person, pine, silhouette, skyline, wall, zombie,
                       zombie_shadow)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
X0, Y0, W, H = -200, -100, 1424, 800  # the drawn area, past the design's edges
GROUND = 360

# Shared drawing, used many times through <use>.
DEFS = {
    "zShadow": zombie_shadow(),
    "zShadowRed": zombie_shadow("#1a0808", "#ff9a5a"),
    "zGreen": zombie(),
    "zGrey": zombie("#a3b08a", "#4a5560", "#2e3238"),
    "zRobe": zombie("#9cc08a", "#e8e2c8", "#d8d0b0", "#1f3a1a", torn=False),
    "manBlue": person(SKINS[1], "#3f6e8c", "#33424f", "#3a2818"),
    "manRedUp": person(SKINS[2], "#a8483a", "#3b3f45", "#1f1a17", "up"),
    "manGreenUp": person(SKINS[0], "#3c9a4a", "#4a3a2a", "#d9b35a", "up"),
    "manYellowUp": person(SKINS[3], "#e0a030", "#33424f", "#1f1a17", "up"),
    "manGrey": person(SKINS[4], "#6b7f8c", "#2e3238", "#1f1a17"),
    "manOrange": person(SKINS[0], "#e07a3f", "#3b3f45", "#8a3a1e", "hold"),
    "coatUp": person(SKINS[0], "#f5f8fa", "#4a5560", "#5a3a22", "up",
                     '<path d="M-3-75l3 14 3-14" fill="#6fa8c8"/>'),
    "coat": person(SKINS[2], "#f5f8fa", "#4a5560", "#1f1a17", "hold",
                   '<path d="M-3-75l3 14 3-14" fill="#6fa8c8"/>'),
    "shadowMan": silhouette("#1d2329"),
    "shadowManUp": silhouette("#1d2329", "up"),
    "shadowWarm": silhouette("#3a1e14", "hold"),
    "pine": pine(120),
    "pineDark": pine(120, "#13261f", "#1b3329"),
    "pineSnow": pine(120, snow=True),
    "bone": '<path d="M-14 0h28" stroke="#efe8d8" stroke-width="5"/><circle cx="-15" cy="-3" r="4" fill="#efe8d8"/>'
            '<circle cx="-15" cy="3" r="4" fill="#efe8d8"/><circle cx="15" cy="-3" r="4" fill="#efe8d8"/>'
            '<circle cx="15" cy="3" r="4" fill="#efe8d8"/>',
    "bird": '<path d="M-10 0q5-6 10 0q5-6 10 0" stroke="#26323c" stroke-width="2.5" fill="none"/>',
    "flower": '<path d="M0 0v-14" stroke="#3c7a2a" stroke-width="2"/><circle cy="-16" r="4" fill="#f4d942"/>'
              '<circle cx="-4" cy="-19" r="3" fill="#f5f1e8"/><circle cx="4" cy="-19" r="3" fill="#f5f1e8"/>'
              '<circle cx="-4" cy="-13" r="3" fill="#f5f1e8"/><circle cx="4" cy="-13" r="3" fill="#f5f1e8"/>'
              '<circle cy="-16" r="2.5" fill="#f4b942"/>',
}


def use(ref, x, y, s=1.0, flip=False, extra=""):
    sx = -s if flip else s
    t = f"translate({x:g} {y:g})" + (f" scale({sx:g} {s:g})" if s != 1 or flip else "")
    return f'<use href="#{ref}" transform="{t}"{extra}/>'


def sky(top, bottom, gid):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>'
            f'<rect x="{X0}" y="{Y0}" width="{W}" height="{H}" fill="url(#{gid})"/>')


def ground(fill, y=GROUND):
    return f'<rect x="{X0}" y="{y}" width="{W}" height="{Y0 + H - y}" fill="{fill}"/>'


def glow(cx, cy, r, colour, gid, alpha=0.6):
    return (f'<radialGradient id="{gid}"><stop offset="0" stop-color="{colour}" stop-opacity="{alpha}"/>'
            f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#{gid})"/>')


def crowd(refs, xs, y, s=1.0, flips=()):
    return "".join(use(refs[i % len(refs)], x, y + (i % 3) * 6, s, i in flips) for i, x in enumerate(xs))


# ---- the ten scenes -------------------------------------------------------------------------

def lose():
    """The fort overrun at night: a broken wall, a fallen flag and the horde walking in."""
    ruins = []
    x, n = -200, 11
    while x < 1230:
        n = (n * 1103515245 + 12345) & 0x7FFFFFFF
        w, h = 60 + n % 60, 120 + (n // 60) % 160
        ruins.append(f'<path d="M{x} {GROUND}V{GROUND - h}l{w * 0.3:g} {-(n % 30)}l{w * 0.2:g} 26l{w * 0.25:g} -14'
                     f'l{w * 0.25:g} 30V{GROUND}z" fill="#240b0b"/>')
        if n % 3 == 0:
            ruins.append(f'<rect x="{x + w * 0.3:g}" y="{GROUND - h * 0.6:g}" width="10" height="12" fill="#ff7a2a" opacity="0.8"/>')
        x += w + 6
    smoke = "".join(f'<ellipse cx="{cx}" cy="{cy}" rx="{r * 1.6:g}" ry="{r}" fill="#1a0c0c" opacity="0.5"/>'
                    for cx, cy, r in ((180, 120, 40), (230, 80, 55), (300, 40, 70), (640, 140, 36), (690, 100, 50)))
    fire = "".join(f'<path d="M{x} {GROUND}c-10-30 6-40 4-70 14 20 26 34 16 70z" fill="#e8602a"/>'
                   f'<path d="M{x + 6} {GROUND}c-4-18 4-24 4-40 8 12 12 24 6 40z" fill="#f4c24a"/>'
                   for x in (60, 500, 930))
    horde = "".join(use("zShadowRed", x, y, s) for x, y, s in (
        (-40, 400, 1.5), (40, 380, 1.2), (120, 420, 1.8), (210, 370, 1.0), (330, 365, 0.9), (420, 372, 1.0),
        (560, 368, 0.9), (650, 375, 1.05), (760, 392, 1.3), (850, 410, 1.6), (960, 385, 1.25), (1060, 430, 1.9)))
    return "".join([
        sky("#120404", "#5a1414", "loseSky"),
        glow(770, 140, 260, "#c0392b", "loseMoonGlow", 0.45),
        '<circle cx="770" cy="140" r="84" fill="#b8402e"/><circle cx="742" cy="118" r="14" fill="#a3382a"/>'
        '<circle cx="800" cy="170" r="20" fill="#a3382a"/>',
        smoke, "".join(ruins), fire,
        ground("#1a0707"),
        # the wall, broken through in the middle
        wall(-200, 380, GROUND + 14, 48, "#4a3434", "#2f1f1f", "#5e4444"),
        wall(640, 1230, GROUND + 14, 48, "#4a3434", "#2f1f1f", "#5e4444"),
        '<path d="M380 326l26 10-8 18 22 10h-40zM640 326l-30 14 12 12-20 12h38z" fill="#4a3434"/>',
        '<path d="M420 372l24-8 18 10-10 6zM560 370l30-6 6 10-26 4z" fill="#3a2626"/>',
        # the fort's flag, fallen
        '<g transform="translate(250 318) rotate(64)"><rect x="-2" y="-90" width="4" height="90" fill="#8a7a6a"/>'
        '<path d="M2-90c12-4 20 6 34 0l-4 10 6 10c-14 6-22-4-36 0z" fill="#3c9a4a" opacity="0.85"/></g>',
        horde,
        '<path d="M-200 600h1424v100H-200z" fill="#0d0303"/>',
    ])


def city_hall(x, y):
    """City hall: steps, columns, a pediment and a dome, its foot centred on (x, y)."""
    cols = "".join(f'<rect x="{x - 150 + i * 44}" y="{y - 150}" width="16" height="120" fill="#efe8d8"/>'
                   f'<rect x="{x - 142 + i * 44}" y="{y - 150}" width="8" height="120" fill="#d8cfbd"/>'
                   for i in range(7))
    return (f'<rect x="{x - 190}" y="{y - 30}" width="380" height="30" fill="#c9c0ae"/>'
            f'<rect x="{x - 175}" y="{y - 44}" width="350" height="14" fill="#d8cfbd"/>'
            f'<rect x="{x - 170}" y="{y - 160}" width="340" height="118" fill="#a89e8a"/>{cols}'
            f'<rect x="{x - 180}" y="{y - 176}" width="360" height="18" fill="#e3dccb"/>'
            f'<path d="M{x - 186} {y - 176}L{x} {y - 250}L{x + 186} {y - 176}z" fill="#efe8d8"/>'
            f'<path d="M{x - 150} {y - 182}L{x} {y - 238}L{x + 150} {y - 182}z" fill="#d8cfbd"/>'
            f'<rect x="{x - 50}" y="{y - 300}" width="100" height="50" fill="#e3dccb"/>'
            f'<path d="M{x - 60} {y - 298}a60 60 0 0 1 120 0z" fill="#7fa3b6"/>'
            f'<path d="M{x} {y - 358}a60 60 0 0 1 60 60h-60z" fill="#6a8fa3"/>'
            f'<rect x="{x - 3}" y="{y - 390}" width="6" height="34" fill="#5a4a3a"/>')


def constitution():
    """A new nation: the constitution hung on city hall, flags and a cheering crowd at dawn."""
    scroll = ('<g transform="translate(512 140) scale(0.85)">'
              '<rect x="-74" y="-8" width="148" height="150" fill="#f4e8c6"/>'
              '<path d="M-74 142c20 8 40-8 74 0s54 8 74 0v-8c-20 8-40-8-74 0s-54 8-74 0z" fill="#e3d3a8"/>'
              '<rect x="-82" y="-16" width="164" height="14" rx="7" fill="#b5865a"/>'
              '<path d="M-40 14h80" stroke="#6b5a3a" stroke-width="6"/>'
              + "".join(f'<path d="M-56 {34 + i * 14}h{112 - (i % 3) * 18}" stroke="#8a7a5a" stroke-width="3"/>'
                        for i in range(5))
              + '<path d="M-10 118c8-10 14 6 24-4s10 4 22-2" stroke="#26323c" stroke-width="2.5" fill="none"/>'
              '<circle cx="-40" cy="116" r="11" fill="#b03a2e"/><path d="M-46 126l-4 12 10-6 6 8 2-12" fill="#b03a2e"/>'
              '</g>')
    flags = "".join(g(flag(c, "#d9c7a7", 50), x, y) for x, y, c in (
        (512, GROUND - 358 * 0.82, "#3c9a4a"), (365, GROUND - 176 * 0.82, "#3f6e8c"),
        (659, GROUND - 176 * 0.82, "#e0a030")))
    crowd_l = crowd(["manRedUp", "manBlue", "manGreenUp", "manYellowUp", "manGrey"],
                    (-100, -40, 20, 80, 140, 190), GROUND + 20, 1.1, flips=(1, 3))
    crowd_r = crowd(["manYellowUp", "manGrey", "manRedUp", "manBlue", "manGreenUp"],
                    (830, 890, 950, 1010, 1070, 1130), GROUND + 20, 1.1, flips=(0, 2))
    front = crowd(["manGreenUp", "manRedUp", "manYellowUp"], (-60, 60, 170, 860, 980, 1100), GROUND + 150, 1.6,
                  flips=(1, 4))
    return "".join([
        sky("#5c86a8", "#f2c48a", "constSky"),
        glow(512, 330, 420, "#fff1c0", "constSun", 0.7),
        skyline(GROUND, "#8aa3b8", seed=5, low=60, high=160),
        ground("#6f7d6a"),
        '<path d="M-200 380h1424v10H-200z" fill="#5f6c5a"/>',
        g(city_hall(0, 0), 512, GROUND, 0.82), scroll, flags,
        crowd_l, crowd_r, front,
        "".join(f'<rect x="{x}" y="{y}" width="7" height="4" fill="{c}" transform="rotate({r} {x} {y})"/>'
                for x, y, c, r in ((260, 60, "#e07a3f", 20), (300, 140, "#3c9a4a", -30), (720, 70, "#f4d942", 40),
                                   (780, 150, "#3f6e8c", 10), (200, 210, "#f4d942", -20), (840, 230, "#e07a3f", 30),
                                   (420, 30, "#3f6e8c", 60), (620, 40, "#e07a3f", -50))),
    ])


def cure():
    """The cure found: a lab at dawn, the glowing vial held up, scientists cheering."""
    tiles = "".join(f'<path d="M{x} -100v560" stroke="#b8d6d6" stroke-width="2"/>' for x in range(-200, 1240, 48))
    tiles += "".join(f'<path d="M-200 {y}h1440" stroke="#b8d6d6" stroke-width="2"/>' for y in range(-100, 360, 48))
    window = ('<rect x="300" y="30" width="424" height="230" fill="#f6c88a"/>'
              + glow(512, 240, 260, "#fff4d0", "cureSun", 0.9)
              + '<circle cx="512" cy="250" r="60" fill="#fff1c0"/>'
              + '<g clip-path="url(#cureWin)">' + skyline(262, "#8a7a8a", 300, 730, 9, 40, 120) + '</g>'
              '<path d="M300 30h424v230H300z" fill="none" stroke="#e8f2f2" stroke-width="14"/>'
              '<path d="M512 30v230M300 145h424" stroke="#e8f2f2" stroke-width="8"/>')
    board = ('<rect x="-120" y="40" width="300" height="200" fill="#2f4a3f" stroke="#8a6a4a" stroke-width="10"/>'
             '<g transform="translate(-10 140)" stroke="#e8f2e8" stroke-width="3" fill="none">'
             '<circle r="36"/><circle cx="-12" cy="-8" r="5"/><circle cx="12" cy="-8" r="5"/><path d="M-14 16h28"/>'
             '<path d="M-50-50l100 100M50-50l-100 100" stroke="#e0604f" stroke-width="6"/></g>'
             '<g stroke="#e8f2e8" stroke-width="2.5" fill="none"><path d="M80 80l20 12v24l-20 12-20-12v-24z"/>'
             '<path d="M100 92l22-10M80 128v22M110 170h40M110 190h30"/></g>')
    chart = ('<rect x="860" y="50" width="220" height="190" fill="#f5f8fa"/>'
             '<path d="M880 220l40-30 30 10 40-60 40-40 20-20" stroke="#3c9a4a" stroke-width="6" fill="none"/>'
             '<path d="M880 80v140h180" stroke="#26323c" stroke-width="3" fill="none"/>')
    bench = ('<rect x="-200" y="318" width="1424" height="24" fill="#d8dde2"/>'
             '<rect x="-200" y="342" width="1424" height="360" fill="#5d6b78"/>'
             '<rect x="-200" y="342" width="1424" height="10" fill="#4a5560"/>')
    flasks = "".join(
        f'<g transform="translate({x} 318)"><path d="M-6-50h12v18l16 28c3 5 0 8-5 8h-34c-5 0-8-3-5-8l16-28z" '
        f'fill="#e8f4f8" opacity="0.9"/><path d="M-14-14h28l6 10c2 4 0 6-4 6h-32c-4 0-6-2-4-6z" fill="{c}"/></g>'
        for x, c in ((220, "#e0604f"), (262, "#7fa8d8"), (790, "#f4d942")))
    scope = ('<g transform="translate(880 318)"><rect x="-30" y="-8" width="60" height="8" fill="#3b3f45"/>'
             '<path d="M-6-8v-40l20-30" stroke="#3b3f45" stroke-width="10" fill="none"/>'
             '<rect x="-2" y="-100" width="18" height="34" rx="3" fill="#5b6068" transform="rotate(-30 7 -83)"/>'
             '<rect x="-16" y="-42" width="40" height="6" fill="#5b6068"/></g>')
    vial = ('<g transform="translate(512 150)">' + glow(0, 0, 150, "#7dff9a", "cureGlow", 0.8)
            + '<rect x="-14" y="-64" width="28" height="12" rx="3" fill="#3b3f45"/>'
            '<rect x="-12" y="-54" width="24" height="96" rx="10" fill="#e8f8f0" opacity="0.95"/>'
            '<rect x="-12" y="-10" width="24" height="52" rx="10" fill="#5fd18f"/>'
            '<circle cx="-3" cy="6" r="3" fill="#c8ffd8"/><circle cx="4" cy="20" r="2" fill="#c8ffd8"/>'
            + "".join(f'<path d="M{28 * c:g} {28 * s:g}l{16 * c:g} {16 * s:g}" stroke="#bfffd0" stroke-width="4" '
                      f'stroke-linecap="round"/>' for c, s in ((1, 0), (-1, 0), (0.7, -0.7), (-0.7, -0.7),
                                                            (0.7, 0.7), (-0.7, 0.7), (0, -1.4)))
            + '<path d="M-20 22h40v26a12 12 0 0 1-12 12h-16a12 12 0 0 1-12-12z" fill="#f1c7a3"/>'
            '<path d="M-20 30h30M-20 39h32M-20 48h30" stroke="#d69a6a" stroke-width="2"/>'
            '<path d="M-16 60l-4 60h40l-4-60z" fill="#f1c7a3"/>'
            '<path d="M-26 110h52l8 70h-68z" fill="#f5f8fa"/></g>')
    return "".join([
        '<clipPath id="cureWin"><rect x="300" y="30" width="424" height="230"/></clipPath>',
        f'<rect x="{X0}" y="{Y0}" width="{W}" height="{H}" fill="#cfe8e6"/>', tiles, window, board, chart,
        bench, flasks, scope,
        use("coatUp", 150, 330, 1.5), use("coat", 880, 330, 1.5, True), use("coatUp", 1010, 334, 1.4),
        use("coat", 20, 334, 1.4), vial,
    ])


def gangs():
    """The gang beaten: its hideout burning, its skull banner in the dirt, the freed walking home."""
    shack = ('<g transform="translate(512 330)">'
             '<path d="M-200 0v-150l60-30 80 20 60-24 90 26 70-20 40 30v148z" fill="#5a5a5e"/>'
             + "".join(f'<path d="M{x} 0v-{150 - (x % 40)}" stroke="#46464a" stroke-width="4"/>'
                       for x in range(-190, 200, 26))
             + '<rect x="-40" y="-80" width="80" height="80" fill="#2a1e18"/>'
             '<path d="M-160-120h60v40h-60zM90-120h60v40h-60z" fill="#2a1e18"/>'
             '<path d="M-170-160l30-8 10 50-34 6z" fill="#6e4a2e"/></g>')
    flames = "".join(
        f'<path d="M{x} {y}c-20-40 10-60 6-100 24 30 44 50 30 100z" fill="#e8602a"/>'
        f'<path d="M{x + 10} {y}c-8-24 6-32 6-56 12 18 18 32 10 56z" fill="#f4c24a"/>'
        for x, y in ((380, 190), (470, 160), (560, 176), (640, 196)))
    smoke = "".join(f'<ellipse cx="{cx}" cy="{cy}" rx="{r * 1.5:g}" ry="{r}" fill="#3a2e2a" opacity="0.55"/>'
                    for cx, cy, r in ((440, 70, 50), (520, 20, 70), (600, 60, 46), (560, -40, 80)))
    banner = ('<g transform="translate(140 430) rotate(-8)"><rect x="-90" y="-50" width="180" height="100" fill="#1d1d20"/>'
              '<path d="M-90 50l20-14 18 14 22-12 20 12 24-14 20 14 22-12 20 12z" fill="#1d1d20"/>'
              '<g fill="#e8e2d0"><circle cy="-10" r="26"/><rect x="-14" y="10" width="28" height="16" rx="4"/></g>'
              '<circle cx="-10" cy="-12" r="7" fill="#1d1d20"/><circle cx="10" cy="-12" r="7" fill="#1d1d20"/>'
              '<path d="M-6 18v8M0 18v8M6 18v8" stroke="#1d1d20" stroke-width="2"/>'
              '<path d="M-40-40l30 30M40-40l-30 30" stroke="#b03a2e" stroke-width="8" opacity="0.9"/>'
              '<rect x="-100" y="-56" width="200" height="8" fill="#6e4a2e" transform="rotate(6)"/></g>')
    bike = ('<g transform="translate(880 410) rotate(12)"><circle cx="-40" r="22" fill="none" stroke="#2e3238" stroke-width="8"/>'
            '<circle cx="40" r="22" fill="none" stroke="#2e3238" stroke-width="8"/>'
            '<path d="M-40 0l30-30h40l10 30M-10-30l-10-14h-20" stroke="#8a2a2a" stroke-width="8" fill="none"/></g>')
    return "".join([
        sky("#3a2a3e", "#e88a4a", "gangSky"),
        '<circle cx="160" cy="290" r="70" fill="#f4b060" opacity="0.8"/>',
        skyline(GROUND, "#5e3a34", seed=21, low=60, high=170),
        smoke, shack, flames,
        ground("#6a4a32"),
        '<path d="M-200 372c300-10 700 10 1424-6V700H-200z" fill="#5a3e2a"/>',
        banner, bike,
        use("manRedUp", 40, GROUND + 40, 1.5), use("manOrange", -40, GROUND + 34, 1.4),
        use("manYellowUp", 110, GROUND + 20, 1.25, True),
        '<path d="M-6 286l30-60" stroke="#5b6068" stroke-width="6"/>',
        use("manGreenUp", 800, GROUND + 30, 1.3), use("manBlue", 930, GROUND + 40, 1.45, True),
        use("manGrey", 1040, GROUND + 26, 1.3),
    ])


def embrace():
    """Zombiedom embraced: robed Chosen Ones raise their arms before a glowing church."""
    church = ('<g transform="translate(512 330)">'
              '<path d="M-130 0v-150l130-80 130 80v150z" fill="#2a3a22"/>'
              '<rect x="-40" y="-250" width="80" height="110" fill="#2a3a22"/>'
              '<path d="M-50-250l50-50 50 50z" fill="#22301c"/>'
              '<path d="M-4-300v-36h8v36zM-16-326h32v8h-32z" fill="#d8ff9a"/>'
              '<path d="M-24 0v-70a24 24 0 0 1 48 0v70z" fill="#b8f08a" opacity="0.8"/>'
              '<path d="M-90-60v-40a14 14 0 0 1 28 0v40zM62-60v-40a14 14 0 0 1 28 0v40z" fill="#b8f08a" opacity="0.7"/>'
              '<circle cy="-200" r="18" fill="#b8f08a" opacity="0.8"/></g>')
    rays = "".join(f'<path d="M512 -120L{x - 40} 360h80z" fill="#d8ff9a" opacity="0.08"/>'
                   for x in (-100, 150, 400, 620, 880, 1120))
    chosen = "".join(use("zRobe", x, y, s, x > 512) for x, y, s in (
        (-80, 430, 1.8), (40, 400, 1.5), (150, 380, 1.2), (250, 366, 1.0), (780, 366, 1.0), (880, 382, 1.25),
        (990, 404, 1.55), (1100, 432, 1.85)))
    back = "".join(use("zShadow", x, 356, 0.7, x > 512, ' opacity="0.8"') for x in range(-150, 1200, 56))
    return "".join([
        sky("#1c2a16", "#7fae4a", "embSky"),
        glow(512, -40, 520, "#e8ffb0", "embHalo", 0.55), rays,
        '<circle cx="512" cy="-40" r="110" fill="#eaffc8" opacity="0.55"/>',
        skyline(GROUND, "#2f4424", seed=33, low=60, high=180),
        church, ground("#34461f"), back, chosen,
        # each Chosen One's arms raised in bliss: a halo over the nearest
        "".join(f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.3:g}" fill="none" stroke="#e8ffb0" stroke-width="4"/>'
                for x, y, r in ((-80 + 8 * 1.8, 430 - 112 * 1.8, 26), (1100 - 8 * 1.85, 432 - 112 * 1.85, 26),
                                (40 + 8 * 1.5, 400 - 112 * 1.5, 22), (990 - 8 * 1.55, 404 - 112 * 1.55, 22))),
    ])


def helicopter():
    """The repaired helicopter, nose to the right, rotor blurred."""
    return ('<ellipse cx="0" cy="-58" rx="150" ry="7" fill="#26323c" opacity="0.45"/>'
            '<rect x="-4" y="-58" width="8" height="18" fill="#26323c"/>'
            '<path d="M-60-40h90c40 0 60 20 60 40s-20 30-60 30h-90c-20 0-30-16-30-36s10-34 30-34z" fill="#c0392b"/>'
            '<path d="M34-34c26 2 46 16 52 32h-52z" fill="#9fc3d6"/>'
            '<path d="M-90-16h-140l-10-20h16l14 10h120z" fill="#a02f24"/>'
            '<path d="M-246-50l14 40" stroke="#26323c" stroke-width="6"/>'
            '<path d="M-60 30l-10 24M40 30l10 24M-90 56h160" stroke="#26323c" stroke-width="6" fill="none"/>'
            '<rect x="-40" y="-30" width="36" height="26" rx="4" fill="#9fc3d6"/>'
            '<path d="M-60 0h120" stroke="#8e1f1a" stroke-width="4"/>')


def airport():
    """Escape: the helicopter flies off into the sunset over the lost city."""
    pad = ('<path d="M-200 420L300 380h200l80 320H-200z" fill="#5d6b78"/>'
           '<path d="M-200 430L300 390" stroke="#f4d942" stroke-width="6" stroke-dasharray="30 20"/>'
           '<g transform="translate(100 480) scale(1 0.45)"><circle r="110" fill="none" stroke="#f5f1e8" stroke-width="14"/>'
           '<path d="M-40-60v120M40-60v120M-40 0h80" stroke="#f5f1e8" stroke-width="18"/></g>')
    reach = "".join(use("zShadow", x, y, s, False) for x, y, s in ((380, 400, 0.9), (440, 410, 1.0), (930, 380, 0.9),
                                                                   (1000, 392, 1.1)))
    return "".join([
        sky("#2e2a5a", "#f4904a", "airSky"),
        glow(300, 330, 360, "#ffd890", "airSun", 0.7),
        '<circle cx="300" cy="320" r="70" fill="#ffd27a"/>',
        skyline(GROUND, "#4a3458", seed=41, low=70, high=210, windows="#f4a05a", lit=0.15),
        '<path d="M-200 360h1424v340H-200z" fill="#2e2238"/>',
        "".join(f'<ellipse cx="{x}" cy="{y}" rx="{r * 1.4:g}" ry="{r}" fill="#2a1e30" opacity="0.5"/>'
                for x, y, r in ((620, 260, 40), (660, 220, 56), (700, 170, 70))),
        pad, reach,
        g(helicopter(), 760, 140, 0.95, extra=''),
        '<g transform="translate(760 140) rotate(-8)"><ellipse cx="0" cy="-55" rx="160" ry="6" fill="#26323c" opacity="0.25"/></g>',
        use("bird", 180, 120, 1.2), use("bird", 230, 96, 0.9), use("bird", 950, 60, 1.1),
    ])


def selfish():
    """The traitor's hideaway: a cabin deep in the woods, stolen food stacked on the porch."""
    cabin = ('<g transform="translate(640 336)">'
             '<rect x="-150" y="-130" width="300" height="130" fill="#7a4a2a"/>'
             + "".join(f'<path d="M-150 {-y}h300" stroke="#5e3820" stroke-width="3"/>' for y in range(10, 130, 16))
             + '<path d="M-180-126L0-230l180 104z" fill="#4a2a1a"/><path d="M0-230l180 104h-40z" fill="#3a2010"/>'
             '<rect x="90-0" y="-230" width="30" height="70" fill="#5e5a56"/>'
             '<rect x="-110" y="-96" width="60" height="50" fill="#f4c24a"/>'
             '<path d="M-80-96v50M-110-71h60" stroke="#5e3820" stroke-width="5"/>'
             '<rect x="20" y="-100" width="54" height="100" fill="#3a2010"/><circle cx="64" cy="-50" r="4" fill="#c9a35a"/>'
             '<rect x="-170" y="0" width="340" height="12" fill="#5e3820"/></g>')
    glow_win = glow(560, 265, 120, "#f4c24a", "selfWin", 0.5)
    smoke = "".join(f'<circle cx="{745 + i * 14}" cy="{120 - i * 34}" r="{14 + i * 6}" fill="#8a9aa8" opacity="{0.5 - i * 0.08:g}"/>'
                    for i in range(5))
    stash = ('<g transform="translate(850 348)">'
             '<rect x="-40" y="-50" width="70" height="50" fill="#a9753e"/><path d="M-40-25h70M-5-50v50" stroke="#7a5028" stroke-width="3"/>'
             '<rect x="-30" y="-90" width="56" height="40" fill="#b5865a"/><path d="M-30-70h56" stroke="#7a5028" stroke-width="3"/>'
             '<path d="M36 0c-6-40 4-60 22-60s30 20 22 60z" fill="#c9b48a"/><path d="M46-60l10-10 10 10" stroke="#8a7a5a" stroke-width="4" fill="none"/>'
             '<g fill="#c0392b"><rect x="-22" y="-112" width="16" height="22" rx="2"/><rect x="-2" y="-112" width="16" height="22" rx="2"/></g>'
             '<path d="M-22-104h16M-2-104h16" stroke="#f5f1e8" stroke-width="3"/>'
             '<path d="M-70 0l30-80" stroke="#3b3f45" stroke-width="6"/><path d="M-44-80l6-16" stroke="#8b5a2b" stroke-width="9"/></g>')
    trees_back = "".join(use("pineDark", x, 330, s) for x, s in ((-160, 2.2), (-60, 2.6), (60, 2.0), (170, 2.4),
                                                                (300, 1.9), (1000, 2.3), (1110, 2.7), (1200, 2.0)))
    trees_front = "".join(use("pine", x, y, s) for x, y, s in ((-120, 520, 3.2), (120, 480, 2.6), (1100, 500, 3.0)))
    stars = "".join(f'<circle cx="{x}" cy="{y}" r="2" fill="#f5f1e8"/>' for x, y in (
        (40, 40), (140, 90), (260, 30), (390, 70), (470, 20), (880, 30), (960, 110), (1080, 50), (600, 60)))
    return "".join([
        sky("#0e1a26", "#3a4e5e", "selfSky"), stars,
        '<circle cx="380" cy="120" r="46" fill="#f1ecd8"/><circle cx="366" cy="110" r="8" fill="#ddd6bd"/>',
        trees_back, ground("#1e2a1e"),
        '<path d="M420 700c40-150 100-260 200-352h40c-40 80-60 200-40 352z" fill="#3a3428"/>',
        smoke, glow_win, cabin, stash,
        use("manOrange", 760, 348, 1.2, True),
        '<path d="M738 280c-10-10-22-6-26 6l-6 30 26 6z" fill="#c9b48a"/>',
        trees_front,
    ])


def allsquares():
    """The whole city reclaimed: walls round every block, flags on the towers, people on the walls."""
    towers = "".join(g(flag(c, "#d9c7a7", 50), x, y) for x, y, c in (
        (60, GROUND - 220, "#3c9a4a"), (330, GROUND - 250, "#3c9a4a"), (700, GROUND - 240, "#3c9a4a"),
        (940, GROUND - 210, "#3c9a4a"), (-120, GROUND - 200, "#3c9a4a")))
    on_wall = "".join(use(r, x, GROUND - 18, 0.85, x % 2 == 1) for r, x in (
        ("manRedUp", 40), ("manBlue", 120), ("manGreenUp", 180), ("manYellowUp", 850), ("manGrey", 920),
        ("manRedUp", 1000), ("manGreenUp", 1080), ("manBlue", -60), ("manYellowUp", 260), ("manGrey", 770)))
    trees = "".join(use_tree(x) for x in (-150, 230, 300, 720, 800, 1160))
    return "".join([
        sky("#4a8ac8", "#cfe6f4", "allSky"),
        '<circle cx="860" cy="90" r="50" fill="#fff1b0"/>' + glow(860, 90, 160, "#fff8d0", "allSun", 0.6),
        "".join(f'<ellipse cx="{x}" cy="{y}" rx="{r * 2:g}" ry="{r}" fill="#ffffff" opacity="0.85"/>'
                for x, y, r in ((180, 80, 24), (230, 70, 30), (560, 50, 22), (600, 40, 28), (1040, 150, 20))),
        skyline(GROUND - 40, "#9ab4c8", seed=51, low=120, high=260),
        skyline(GROUND - 18, "#6a8aa2", seed=52, low=80, high=220, windows="#dfeef5", lit=0.6),
        towers, trees,
        wall(-200, 1230, GROUND, 40, "#8a8f94", "#6b7075", "#a3a8ad"),
        on_wall,
        ground("#7a9a5a", GROUND),
        '<path d="M-200 372h1424v330H-200z" fill="#6a8a4a"/>',
        "".join(use("flower", x, y, 1.3) for x, y in ((-60, 560), (60, 600), (140, 520), (900, 540), (1000, 600),
                                                     (1100, 520))),
        use("bird", 420, 100, 1.2), use("bird", 470, 80, 0.9), use("bird", 640, 140, 1.0),
    ])


def use_tree(x):
    return g(leafy(22), x, GROUND - 34, 1.2)


def cannibalism():
    """Through the winter at any cost: a fire in the snow, a pot on it and bones all round."""
    fire = ('<g transform="translate(512 300)">' + glow(0, -20, 200, "#ff9a4a", "canFire", 0.55)
            + '<path d="M-50 0l100-20M-50-20l100 20" stroke="#5a3a22" stroke-width="12" stroke-linecap="round"/>'
            '<path d="M-30-4c-10-40 16-50 10-90 24 30 40 60 34 90z" fill="#e8602a"/>'
            '<path d="M-10-4c-4-24 8-30 6-52 14 16 20 34 16 52z" fill="#f4c24a"/>'
            '<path d="M-70-150v-30M70-150v-30M-80-180h160" stroke="#3b3f45" stroke-width="6"/>'
            '<path d="M0-180v40" stroke="#3b3f45" stroke-width="4"/>'
            '<path d="M-56-140h112l-10 70c-2 12-10 18-22 18h-48c-12 0-20-6-22-18z" fill="#2e3238"/>'
            '<path d="M-56-140h112" stroke="#4a4f57" stroke-width="8"/>'
            '<path d="M-30-148c10-10 24-6 30-16M10-150c10-6 20-4 24-14" stroke="#8a2a2a" stroke-width="7" fill="none"/>'
            + "".join(f'<path d="M{x} -160c-12-20 12-30 0-52" stroke="#d8e2ea" stroke-width="6" fill="none" opacity="0.7"/>'
                      for x in (-24, 4, 30))
            + '</g>')
    bones = "".join(f'<use href="#bone" transform="translate({x} {y}) rotate({r}) scale({s})"/>'
                    for x, y, r, s in ((300, 380, 20, 1.6), (360, 402, -30, 1.3), (700, 390, 60, 1.5),
                                       (760, 376, -10, 1.2), (-40, 520, 30, 2.2), (1040, 540, -40, 2.4),
                                       (120, 610, 10, 2.0), (930, 630, 70, 1.8)))
    blood = "".join(f'<ellipse cx="{x}" cy="{y}" rx="{r * 1.8:g}" ry="{r * 0.6:g}" fill="#9c1a1a" opacity="0.8"/>'
                    for x, y, r in ((410, 392, 26), (640, 400, 18), (60, 560, 40), (980, 590, 34), (250, 640, 20)))
    stump = ('<g transform="translate(120 420)"><ellipse cx="0" cy="-40" rx="56" ry="16" fill="#c9a06a"/>'
             '<path d="M-56-40v40c0 10 112 10 112 0v-40c0 10-112 10-112 0z" fill="#6e4a2e"/>'
             '<path d="M-10-50l30-60 26 10-34 58z" fill="#c8d0d8"/><path d="M20-110l10-30 14 6-10 34z" fill="#3a2a1a"/>'
             '<path d="M-8-52l18-36" stroke="#9c1a1a" stroke-width="5"/>'
             '<ellipse cx="10" cy="-34" rx="16" ry="4" fill="#9c1a1a"/></g>')
    figures = "".join(use("shadowWarm", x, y, s, x > 512) for x, y, s in (
        (330, 330, 1.0), (400, 338, 1.1), (620, 338, 1.1), (690, 330, 1.0)))
    # falling snow: one path of dots
    snow = ('<path d="' + "".join(f'M{(i * 137) % 1400 - 190} {(i * 89) % 700 - 90}h0.01' for i in range(70))
            + '" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.85"/>')
    return "".join([
        sky("#3a4658", "#9aa8b8", "canSky"),
        skyline(GROUND - 20, "#6a7688", seed=61, low=60, high=180),
        '<path d="M-200 230c200 0 400 20 600 10s400-20 824 0v140H-200z" fill="#dfe6ee" opacity="0.25"/>',
        use("pineSnow", -100, 340, 1.8), use("pineSnow", 0, 330, 1.5), use("pineSnow", 960, 330, 1.6),
        use("pineSnow", 1080, 340, 2.0),
        wall(-200, 1230, 344, 36, "#8a8f94", "#6b7075", "#eef3f7"),
        ground("#e8eef4", 344), '<path d="M-200 380c300 10 800-10 1424 6V700H-200z" fill="#f5f8fa"/>',
        blood, bones, stump, figures, fire,
        snow,
    ])


def spring():
    """Spring: the snow melts off new fields, people plant and the first crop comes in."""
    rows = "".join(f'<path d="M{-200 + i * 10} {380 + i * 40}h1424" stroke="#4a7a2a" stroke-width="{8 + i * 3}"/>'
                   '<path d="' + "".join(f'M{x} {380 + i * 40}l-6 -{10 + i * 4}M{x} {380 + i * 40}l6 -{10 + i * 4}'
                                         for x in range(-180 + i * 17, 1230, 60 + i * 10))
                   + f'" stroke="#7cc24a" stroke-width="{3 + i}"/>'
                   for i in range(8))
    barn = ('<g transform="translate(770 340)"><rect x="-90" y="-110" width="180" height="110" fill="#b03a2e"/>'
            '<path d="M-110-104L0-180l110 76z" fill="#7a2a22"/><rect x="-34" y="-70" width="68" height="70" fill="#f5f1e8"/>'
            '<path d="M-34-70l68 70M34-70l-68 70" stroke="#f5f1e8" stroke-width="6"/>'
            '<rect x="-30" y="-66" width="60" height="62" fill="#7a2a22"/>'
            '<path d="M-30-66l60 62M30-66l-60 62" stroke="#f5f1e8" stroke-width="5"/>'
            '<path d="M-90-110h180" stroke="#f5f1e8" stroke-width="4"/></g>')
    melt = "".join(f'<ellipse cx="{x}" cy="{y}" rx="{r * 2.2:g}" ry="{r * 0.5:g}" fill="#f5f8fa" opacity="0.9"/>'
                   for x, y, r in ((130, 372, 40), (420, 366, 30), (980, 380, 36), (-80, 430, 50), (1100, 460, 44)))
    blossom = ('<g transform="translate(1000 350)"><path d="M-6 0l-4-120h20l-4 120z" fill="#6e4a2e"/>'
               '<path d="M0-90l-50-40M4-100l40-50" stroke="#6e4a2e" stroke-width="8"/>'
               + "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}"/>' for x, y, r, c in (
                   (-50, -150, 46, "#f4b6c8"), (40, -170, 50, "#f8c8d6"), (-10, -200, 48, "#f4b6c8"),
                   (60, -120, 36, "#f0a6bc"), (-70, -110, 30, "#f8c8d6")))
               + '</g>')
    basket = ('<path d="M-22-40h44l-6 26h-32z" fill="#b5865a"/><circle cx="-8" cy="-44" r="7" fill="#e0604f"/>'
              '<circle cx="6" cy="-46" r="7" fill="#f4b942"/><path d="M4-52l6-10" stroke="#3c9a4a" stroke-width="3"/>')
    return "".join([
        sky("#5aa8e0", "#d8f0fa", "sprSky"),
        '<circle cx="200" cy="100" r="56" fill="#fff1a0"/>' + glow(200, 100, 200, "#fff8c0", "sprSun", 0.6),
        "".join(f'<ellipse cx="{x}" cy="{y}" rx="{r * 2:g}" ry="{r}" fill="#ffffff" opacity="0.9"/>'
                for x, y, r in ((520, 90, 28), (570, 76, 34), (860, 60, 24), (900, 50, 30))),
        '<path d="M-200 340c200-60 400-40 600-20s500-50 824-10v60H-200z" fill="#8cc45a"/>',
        skyline(330, "#a8c0d0", seed=71, low=40, high=120),
        barn, blossom, ground("#6aae3a", 350), rows, melt,
        use("manGreenUp", 260, 346, 1.1), use("manOrange", 160, 360, 1.15),
        g(person(SKINS[3], "#e0a030", "#33424f", "#1f1a17", "hold", basket), 880, 380, 1.3, True),
        "".join(use("flower", x, y, 1.4) for x, y in ((-80, 620), (40, 560), (200, 640), (860, 600), (980, 560),
                                                     (1100, 640))),
        use("bird", 640, 150, 1.2), use("bird", 690, 130, 1.0), use("bird", 740, 160, 0.8),
    ])


ENDINGS = [("GfxEndingLose", lose), ("GfxEndingConstitution", constitution), ("GfxEndingCure", cure),
           ("GfxEndingGangs", gangs), ("GfxEndingEmbrace", embrace), ("GfxEndingAirport", airport),
           ("GfxEndingSelfish", selfish), ("GfxEndingAllsquares", allsquares),
           ("GfxEndingCannibalism", cannibalism), ("GfxEndingSpring", spring)]


def main():
    defs = "\n".join(f'<g id="{k}">{v}</g>' for k, v in DEFS.items())
    body = []
    for cls, scene in ENDINGS:
        body.append(f'<!-- {scene.__doc__} -->')
        body.append(f'<symbol id="{cls}" overflow="visible"><g data-name="scene">{scene()}</g></symbol>')
    svg = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<!-- The ten ending pictures, each a scene behind the ending text.\n'
           '     Written by tools/art/endings_art.py. -->\n'
           '<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="600" viewBox="0 0 1024 600">\n'
           '<defs>\n' + defs + "\n" + "\n".join(body) + '\n</defs>\n<use href="#GfxEndingConstitution"/>\n</svg>\n')
    with open(os.path.join(ROOT, "assets", "art", "endings.svg"), "w") as f:
        f.write(svg)


main()
