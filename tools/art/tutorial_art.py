#!/usr/bin/env python3
"""Writes assets/art/tutorial.svg: GfxTutorialPictures, the photos the tutorial
shows on its card, one child per picture id. Run from the project root.

Each picture is drawn in the card's photo window, x -68..68 and y -83..53
(centre (0, -15)), and clipped to it (which also keeps a browser's preview
of the pictures side by side apart). The game sets each
child at (0, 0) and hands it to the messages of the same picture id.
"""
import os

from scene_kit import (FONT, SKINS, g, iso_box, leafy, person, pine, text, zombie)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
L, T, S = -68, -83, 136  # the photo window
CX, CY = 0, -15


def bg(fill, ground=None, gy=20):
    out = f'<rect x="{L}" y="{T}" width="{S}" height="{S}" fill="{fill}"/>'
    if ground:
        out += f'<rect x="{L}" y="{gy}" width="{S}" height="{T + S - gy}" fill="{ground}"/>'
    return out


def counter(icon, caption, value, width=104):
    """A counter of the top bar: a dark rounded box with its icon and a figure."""
    return (f'<rect width="{width}" height="36" rx="7" fill="#33424f"/>'
            f'<g transform="translate(19 18)">{icon}</g>'
            + text(caption, (34, 6, width - 36, 24), 17, "#f5f1e8", value, extra=' font-weight="bold"'))


FOOD_ICON = ('<g transform="scale(0.7)"><path d="M-14 0a14 11 0 0 0 28 0z" fill="#b5651d"/>'
             '<rect x="-15" y="-2" width="30" height="4" rx="2" fill="#8b4a12"/>'
             '<path d="M-8-4c-2-6 4-6 2-12M0-4c-2-6 4-6 2-12M8-4c-2-6 4-6 2-12" stroke="#9aa3aa" stroke-width="2" '
             'fill="none"/></g>')
QUENLO_ICON = ('<g transform="scale(0.7)"><circle cx="-4" cy="-8" r="7" fill="#3f6e8c"/>'
               '<path d="M-16 14a12 12 0 0 1 24 0z" fill="#3f6e8c"/>'
               '<path d="M10-6v14M3 1h14" stroke="#3c9a4a" stroke-width="4"/></g>')
SQUARES_ICON = ('<g transform="scale(0.7)"><rect x="-14" y="-6" width="12" height="22" fill="#7d8a96"/>'
                '<rect x="0" y="-14" width="14" height="30" fill="#5d6b78"/>'
                '<path d="M-11-2h6M-11 4h6M3-10h8M3-4h8M3 2h8M3 8h8" stroke="#f4e29a" stroke-width="2"/></g>')
DANGER_ICON = ('<path d="M0-13l13 23h-26z" fill="#e0604f"/><path d="M0-5v8" stroke="#fff" stroke-width="3"/>'
               '<circle cy="7" r="1.8" fill="#fff"/>')
MORALE_ICON = ('<g transform="scale(0.7)"><circle r="16" fill="#f4b942"/><circle cx="-5" cy="-4" r="2.2" fill="#3a2a10"/>'
               '<circle cx="5" cy="-4" r="2.2" fill="#3a2a10"/>'
               '<path d="M-8 4a9 8 0 0 0 16 0" stroke="#3a2a10" stroke-width="2.5" fill="none"/></g>')


def night_map():
    """A corner of the night map behind the top-bar pictures."""
    return (bg("#26323c")
            + g(iso_box(40, 40, 30, "#5d6b78", "#3f4d5a", "#4a5866"), -30, 40)
            + g(iso_box(30, 50, 50, "#7a4a3a", "#5a3428", "#6a3e30"), 30, 30)
            + '<rect x="-68" y="-83" width="136" height="50" fill="#22303c"/>'
            + '<rect x="-68" y="-35" width="136" height="4" fill="#7a1014"/>'
            + '<path d="M-40-31v6a3 3 0 0 0 6 0v-6zM20-31v10a3 3 0 0 0 6 0v-10z" fill="#7a1014"/>')


def pointer(x, y, s=1.0):
    """A finger pressing at (x, y)."""
    return g('<path d="M-5 0v-24a5 5 0 0 1 10 0v16l14 4c6 2 8 6 7 12l-4 20h-26l-8-16c-2-4 0-8 4-8l3 2z" '
             'fill="#f1c7a3" stroke="#26323c" stroke-width="2"/>'
             '<path d="M5-6v8M12-4v8" stroke="#26323c" stroke-width="1.5"/>', x, y, s)


def welcome():
    """Our home base: four buildings inside the wall, seen from above."""
    ground = '<path d="M0-66l112 56-112 56-112-56z" fill="#6f7d6a"/>'
    wall_back = '<path d="M0-52l84 42M0-52l-84 42" stroke="#8a8f94" stroke-width="6"/>'
    wall_front = '<path d="M-84-10l84 42 84-42" stroke="#a3a8ad" stroke-width="7" fill="none"/>'
    return (bg("#8ab0c8", "#5d6b4a", -10)
            + '<ellipse cx="36" cy="-62" rx="20" ry="8" fill="#ffffff" opacity="0.8"/>'
            + g(ground + wall_back
                + g(iso_box(26, 26, 22, "#b03a2e", "#7a2a22", "#8e3228"), 0, -22)
                + g(iso_box(24, 30, 44, "#7d8a96", "#5d6b78", "#6b7886"), -38, -2)
                + g(iso_box(30, 24, 10, "#6fae4a", "#4a7a2a", "#5a8e3a"), 38, -2)
                + g(iso_box(24, 24, 28, "#d9c7a7", "#a89478", "#bfa98a"), 0, 20)
                + wall_front
                + g('<rect x="-1" y="-30" width="2" height="30" fill="#d9c7a7"/><path d="M1-30h14v8h-14z" fill="#3c9a4a"/>',
                    -2, -44),
                0, -8, 0.9)
            + "".join(g(person(SKINS[i], c, "#33424f", "#3a2818"), x, y, 0.14)
                      for i, (x, y, c) in enumerate(((-30, 30, "#3f6e8c"), (22, 34, "#e07a3f"), (4, 40, "#3c9a4a")))))


def endday():
    """The END DAY button under a finger, the moon rising behind the bar."""
    return (night_map()
            + '<circle cx="40" cy="-58" r="10" fill="#f1ecd8"/>'
            + g('<rect width="120" height="38" rx="8" fill="#e07a3f"/>'
                + text("caption", (0, 6.6, 120, 24.7), 19, "#ffffff", "END DAY", "middle", ' font-weight="bold"'),
                -60, -30)
            + pointer(44, 22, 1.0))


def idle():
    """A scavenging mission: two survivors pushing a loaded cart down the street."""
    cart = ('<path d="M-30-30h8l6 28h36l8-22h-44" stroke="#8f9aa5" stroke-width="3" fill="none"/>'
            '<path d="M-14-26h40l-6 20h-30z" fill="#8f9aa5" opacity="0.4"/>'
            '<rect x="-12" y="-40" width="14" height="16" fill="#b5865a"/><rect x="4" y="-44" width="12" height="20" fill="#c0392b"/>'
            '<circle cx="14" cy="-34" r="0" fill="none"/><rect x="16" y="-36" width="10" height="12" fill="#3f6e8c"/>'
            '<circle cx="-8" cy="2" r="4" fill="#26323c"/><circle cx="16" cy="2" r="4" fill="#26323c"/>')
    shop = ('<rect x="10" y="-83" width="58" height="80" fill="#a8483a"/><rect x="16" y="-50" width="46" height="36" fill="#9fc3d6"/>'
            '<path d="M10-60h58v8h-58z" fill="#f5f1e8"/><path d="M16-60v8M28-60v8M40-60v8M52-60v8" stroke="#c0392b" stroke-width="5"/>')
    return (bg("#b8d0de", "#8a8f94", 0) + shop
            + '<rect x="-68" y="8" width="136" height="4" fill="#f4e29a" opacity="0.7"/>'
            + g(person(SKINS[1], "#3f6e8c", "#33424f", "#3a2818", "hold",
                       '<rect x="-22" y="-70" width="14" height="28" rx="4" fill="#6b7f3a"/>'), -44, 40, 0.5)
            + g(cart, -2, 40, 0.9)
            + g(person(SKINS[3], "#e07a3f", "#3b3f45", "#1f1a17", "hold"), -24, 44, 0.52))


def danger():
    """The danger symbol of the top bar, with zombies at the wall behind."""
    return (bg("#3a1e22", "#2a1618", 10)
            + "".join(g(zombie(), x, 14, 0.32, x > 0) for x in (-52, -30, 30, 52))
            + '<rect x="-68" y="10" width="136" height="12" fill="#6b7075"/>'
            + g('<path d="M0-40l44 76h-88z" fill="#e0604f" stroke="#f5f1e8" stroke-width="4" stroke-linejoin="round"/>'
                '<path d="M0-14v26" stroke="#fff" stroke-width="9" stroke-linecap="round"/><circle cy="26" r="5" fill="#fff"/>',
                0, -30)
            + g(counter(DANGER_ICON, "value", "38%", 92), -46, 14))


def winning():
    """Reclaimed buildings against the goal, as the top bar counts them."""
    return (bg("#6a8fb0", "#5d6b4a", 0)
            + g(iso_box(26, 26, 40, "#7d8a96", "#5d6b78", "#6b7886"), -30, 6)
            + g(iso_box(26, 26, 64, "#a8b4c0", "#7d8a96", "#8e9aa6"), 10, -4)
            + g(iso_box(26, 26, 30, "#d9c7a7", "#a89478", "#bfa98a"), 44, 10)
            + g('<rect x="-1" y="-40" width="2" height="40" fill="#d9c7a7"/><path d="M1-40h16v10h-16z" fill="#3c9a4a"/>',
                9, -93 + 18)
            + g(counter(SQUARES_ICON, "value", "4/25"), -52, 14))


def morale():
    """Our happiness level: the face of the top bar, large, over its counter."""
    return (bg("#f4e0a8")
            + "".join(f'<path d="M0-15L{60 * c:g} {-15 + 60 * s:g}" stroke="#f4c86a" stroke-width="10"/>'
                      for c, s in ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7)))
            + g('<circle r="40" fill="#f4b942" stroke="#d9962a" stroke-width="3"/>'
                '<circle cx="-13" cy="-10" r="5" fill="#3a2a10"/><circle cx="13" cy="-10" r="5" fill="#3a2a10"/>'
                '<path d="M-22 8a24 20 0 0 0 44 0" stroke="#3a2a10" stroke-width="5" fill="none" stroke-linecap="round"/>'
                '<circle cx="-24" cy="6" r="5" fill="#e0807a" opacity="0.5"/><circle cx="24" cy="6" r="5" fill="#e0807a" opacity="0.5"/>',
                0, -30)
            + g(counter(MORALE_ICON, "value", "62%", 92), -46, 14))


def skills():
    """Mad skills: a survivor beside five skill bars."""
    bars = "".join(
        f'<circle cx="-2" cy="{y}" r="5" fill="{c}"/><rect x="6" y="{y - 4}" width="54" height="8" rx="4" fill="#3a4a58"/>'
        f'<rect x="6" y="{y - 4}" width="{w}" height="8" rx="4" fill="{c}"/>'
        for y, c, w in ((-64, "#d9534f", 48), (-44, "#7fc4e8", 22), (-24, "#f4b942", 36), (-4, "#9fd18f", 54),
                        (16, "#7fa8d8", 30)))
    return (bg("#26323c") + g(bars, 6, 8)
            + g(person(SKINS[2], "#6b7f3a", "#3b3f45", "#1f1a17", "hold",
                       '<path d="M28-40l20-30" stroke="#9a6b3a" stroke-width="5" stroke-linecap="round"/>'
                       '<rect x="42" y="-80" width="18" height="12" rx="2" fill="#5b6068" transform="rotate(30 51 -74)"/>'),
                -34, 52, 1.15))


def equipment():
    """Man's best friend: a happy dog sitting beside its survivor's boots."""
    dog = ('<path d="M-30 0c-14-6-20-18-14-26" stroke="#d9a441" stroke-width="8" fill="none" stroke-linecap="round"/>'
           '<path d="M-30 0c0-30 10-46 30-46s26 20 26 46z" fill="#d9a441"/>'
           '<path d="M6 0v-20M18 0v-20" stroke="#b5832f" stroke-width="8" stroke-linecap="round"/>'
           '<path d="M-4-40c0-22 10-34 26-34s26 12 26 26c0 10-8 16-20 16h-22z" fill="#d9a441"/>'
           '<ellipse cx="44" cy="-50" rx="10" ry="7" fill="#b5832f"/><circle cx="52" cy="-52" r="4" fill="#1b1b1b"/>'
           '<circle cx="28" cy="-58" r="3.5" fill="#1b1b1b"/>'
           '<path d="M36-40c2 10 10 12 14 2z" fill="#e0607a"/>'
           '<path d="M4-62c-8-14-4-24 6-22l6 18z" fill="#b5832f"/>'
           '<path d="M-2-38h30" stroke="#c0392b" stroke-width="5"/><circle cx="14" cy="-32" r="4" fill="#f4b942"/>')
    return (bg("#9fc3b0", "#7a9a5a", 16)
            + '<path d="M-68 16h136" stroke="#6a8a4a" stroke-width="3"/>'
            + '<path d="M34-83v70h10l4 30h20v-100z" fill="#3b3f45"/><path d="M30 17h38v-10h-34z" fill="#26323c"/>'
            + g(dog, -16, 40, 1.05)
            + '<path d="M-58 34l10-4 6 4" stroke="#efe8d8" stroke-width="5" fill="none" stroke-linecap="round"/>')


def missiondanger():
    """Mission danger: zombie eyes in a dark doorway, and the danger figure."""
    eyes = "".join(f'<circle cx="{x}" cy="{y}" r="3" fill="#d8e86a"/><circle cx="{x + 9}" cy="{y}" r="3" fill="#d8e86a"/>'
                   for x, y in ((-36, -46), (-6, -56), (20, -38), (-24, -20), (10, -12)))
    return (bg("#4a3a34")
            + '<rect x="-58" y="-76" width="116" height="100" fill="#14100e"/>'
            + '<path d="M-58-76h116v-8h-116zM-64-84v110h6v-110zM58-84v110h6v-110z" fill="#6e4a2e"/>'
            + eyes
            + g('<circle r="22" fill="#efe8d8"/><rect x="-12" y="14" width="24" height="14" rx="4" fill="#efe8d8"/>'
                '<circle cx="-8" cy="-2" r="6" fill="#26323c"/><circle cx="8" cy="-2" r="6" fill="#26323c"/>'
                '<path d="M-5 20v8M0 20v8M5 20v8" stroke="#26323c" stroke-width="2"/>', 38, -56, 0.6)
            + g('<rect width="112" height="36" rx="7" fill="#8c3b2f"/>'
                + f'<g transform="translate(19 18)">{DANGER_ICON}</g>'
                + text("value", (34, 6, 76, 24), 17, "#f5f1e8", "45%", extra=' font-weight="bold"'), -56, 14))


def recruit():
    """We're not alone: faces at a boarded window, a hand waving."""
    boards = '<path d="M-50-46l100 14M-50-6l100-18" stroke="#8b5a2b" stroke-width="9"/>'
    return (bg("#8a7a6a")
            + "".join(f'<path d="M-68 {y}h136" stroke="#7a6a5a" stroke-width="2"/>' for y in range(-80, 53, 12))
            + '<rect x="-50" y="-64" width="100" height="80" fill="#2a2420"/>'
            + g(person(SKINS[0], "#3c9a4a", "#33424f", "#d9b35a", "up"), -22, 60, 0.62)
            + g(person(SKINS[3], "#a8483a", "#33424f", "#1f1a17"), 20, 56, 0.55)
            + boards
            + '<rect x="-56" y="-70" width="112" height="8" fill="#d8cfbd"/><rect x="-56" y="16" width="112" height="8" fill="#d8cfbd"/>'
            + '<rect x="-68" y="24" width="136" height="29" fill="#6b6f75"/>')


def scavenging():
    """Well-stocked shelves: tins, boxes and bottles."""
    out = [bg("#e8e2d0")]
    for row, y in enumerate((-46, -6, 34)):
        out.append(f'<rect x="-68" y="{y}" width="136" height="6" fill="#8a6a4a"/>')
        x, n = -64, row * 7 + 3
        while x < 62:
            n = (n * 1103515245 + 12345) & 0x7FFFFFFF
            kind = n % 3
            c = ("#c0392b", "#3f6e8c", "#e0a030", "#3c9a4a", "#b5651d")[(n // 3) % 5]
            if kind == 0:
                out.append(f'<rect x="{x}" y="{y - 16}" width="12" height="16" rx="2" fill="{c}"/>'
                           f'<rect x="{x}" y="{y - 11}" width="12" height="5" fill="#f5f1e8"/>')
                x += 14
            elif kind == 1:
                out.append(f'<rect x="{x}" y="{y - 28}" width="20" height="28" fill="#b5865a"/>'
                           f'<rect x="{x + 3}" y="{y - 22}" width="14" height="8" fill="{c}"/>')
                x += 22
            else:
                out.append(f'<path d="M{x + 3} {y}v-18l3-6v-6h4v6l3 6v18z" fill="{c}" opacity="0.85"/>')
                x += 15
    return "".join(out)


def killzombies():
    """Not safe enough: zombies shuffle round the door of the building."""
    return (bg("#8a9aa8", "#6b6f75", 10)
            + '<rect x="-40" y="-83" width="80" height="96" fill="#a8483a"/><rect x="-14" y="-24" width="28" height="37" fill="#3a2010"/>'
            + '<rect x="-32" y="-70" width="18" height="16" fill="#2a2420"/><rect x="14" y="-70" width="18" height="16" fill="#2a2420"/>'
            + "".join(g(zombie(), x, y, s, f) for x, y, s, f in (
                (-50, 40, 0.48, False), (-14, 50, 0.56, False), (30, 44, 0.5, True), (56, 30, 0.4, True),
                (-60, 20, 0.34, False))))


def useless():
    """A useless parking lot: painted bays, one wreck, weeds in the cracks."""
    lines = "".join(f'<path d="M{x} 0l16-8" stroke="#f5f1e8" stroke-width="2"/>' for x in range(-70, 70, 18))
    car = ('<path d="M-23-6.6l31.5 17.1v-9l-31.5-17.1z" fill="#a8483a"/><path d="M8.5 10.5l14.5-7.9v-9l-14.5 7.9z" fill="#7c352b"/>'
           '<path d="M-8.5-23.5l31.5 17.1l-14.5 7.9l-31.5-17.1z" fill="#b96d61"/><path d="M-12.7-12l14.5 7.9v-6l-14.5-7.9z" fill="#9fc3d6"/>'
           '<ellipse cx="-16.9" cy="-4.3" rx="3" ry="3.4" fill="#1d2329"/><ellipse cx="2.4" cy="6.2" rx="3" ry="3.4" fill="#1d2329"/>')
    return (bg("#9ab4c8") + '<path d="M-68-40h136v93h-136z" fill="#5d6168"/>'
            + g(lines, 0, -20) + g(lines, 0, 14)
            + g(car, -20, -2, 1.1) + g(car, 30, 30, 1.1, True)
            + '<path d="M10 34l-6-10M14 34l2-12M18 34l6-8" stroke="#6fae4a" stroke-width="2"/>'
            + '<path d="M-40 44l-4-8M-36 44l2-10" stroke="#6fae4a" stroke-width="2"/>'
            + '<path d="M-50-40l20 10 6 20 14 8" stroke="#3a3e44" stroke-width="1.5" fill="none"/>'
            + g('<rect x="-2" y="-40" width="4" height="40" fill="#8f9aa5"/><rect x="-12" y="-52" width="24" height="20" rx="3" fill="#3f6e8c"/>'
                '<path d="M-5-36v-12h6a4 4 0 0 1 0 8h-6" stroke="#f5f1e8" stroke-width="3" fill="none"/>', 52, -40, 1.0))


def food():
    """Food and its loss per turn, as the top bar shows them, over the fort's stores."""
    sacks = "".join(g('<path d="M-14 0c-4-20 2-30 14-30s18 10 14 30z" fill="#c9b48a"/>'
                      '<path d="M-6-30l6-6 6 6" stroke="#8a7a5a" stroke-width="3" fill="none"/>', x, y)
                    for x, y in ((-46, 52), (-20, 52), (-34, 30)))
    cans = "".join(f'<rect x="{x}" y="{y}" width="12" height="16" rx="2" fill="#c0392b"/>'
                   f'<rect x="{x}" y="{y + 5}" width="12" height="5" fill="#f5f1e8"/>'
                   for x, y in ((20, 36), (34, 36), (48, 36), (27, 20), (41, 20)))
    return (bg("#6e4a2e") + "".join(f'<path d="M-68 {y}h136" stroke="#5e3e24" stroke-width="3"/>' for y in range(-76, 53, 14))
            + sacks + cans
            + g('<path d="M-14 0a14 11 0 0 0 28 0z" fill="#b5651d"/><rect x="-15" y="-2" width="30" height="4" rx="2" fill="#8b4a12"/>'
                '<path d="M-8-4c-2-6 4-6 2-12M0-4c-2-6 4-6 2-12M8-4c-2-6 4-6 2-12" stroke="#d9e1e8" stroke-width="2" fill="none"/>',
                0, -50, 1.8)
            + g(counter(FOOD_ICON, "value", "75(-5)", 124), -62, -28))


def houses():
    """Survivors and houses: the top bar's count over a street of homes."""
    def house(body, roof):
        return (f'<rect x="-18" y="-26" width="36" height="26" fill="{body}"/><path d="M-22-24l22-18 22 18z" fill="{roof}"/>'
                '<rect x="-5" y="-14" width="10" height="14" fill="#3a2010"/><rect x="-14" y="-20" width="7" height="7" fill="#f4e29a"/>')
    return (bg("#9fc3d6", "#7a9a5a", 10)
            + g(house("#d9c7a7", "#7a2a22"), -40, 12) + g(house("#a8b4c0", "#3f4d5a"), 0, 8) + g(house("#e0c890", "#8e3228"), 40, 12)
            + g(leafy(8), -62, 14) + g(leafy(8), 62, 16)
            + "".join(g(person(SKINS[i + 1], c, "#33424f", "#3a2818"), x, 50, 0.3)
                      for i, (x, c) in enumerate(((-50, "#3f6e8c"), (-36, "#e07a3f"), (40, "#3c9a4a"), (54, "#a8483a"))))
            + g(counter(QUENLO_ICON, "value", "8/14"), -52, -74))


def hurt():
    """Just a flesh wound: a survivor with a bandaged head and an arm in a sling."""
    extra = ('<path d="M-12-96c8-4 16-4 24 0v6c-8-4-16-4-24 0z" fill="#f5f1e8"/>'
             '<path d="M-12-93c8-3 16-3 24 0" stroke="#d8cfbd" stroke-width="1"/>'
             '<circle cx="6" cy="-95" r="3" fill="#b03a2e"/>'
             '<path d="M-16-68l30 22" stroke="#f5f1e8" stroke-width="4"/>'
             '<path d="M-6-50h24v10h-24z" fill="#f5f1e8"/>'
             '<path d="M-6-84l2 3" stroke="#8e3a3a" stroke-width="1.5"/>')
    return (bg("#cfe0e6", "#b8c8ce", 20)
            + '<rect x="-68" y="-20" width="40" height="50" fill="#f5f8fa"/><path d="M-56 0h16M-48-8v16" stroke="#d63a3a" stroke-width="5"/>'
            + g(person(SKINS[1], "#5d6b78", "#33424f", "#5a3a22", "down", extra), 12, 80, 1.25)
            + '<ellipse cx="-40" cy="44" rx="10" ry="3" fill="#9c1a1a" opacity="0.8"/>')


PICTURES = [("welcome", welcome), ("endday", endday), ("idle", idle), ("danger", danger), ("winning", winning),
            ("morale", morale), ("skills", skills), ("equipment", equipment), ("missiondanger", missiondanger),
            ("recruit", recruit), ("scavenging", scavenging), ("killzombies", killzombies), ("useless", useless),
            ("food", food), ("houses", houses), ("hurt", hurt)]


def main():
    children = []
    for i, (name, draw) in enumerate(PICTURES):
        # Side by side in a browser; the game moves each to (0, 0).
        x, y = 90 + (i % 6) * 150, 110 + (i // 6) * 150
        children.append(f'<!-- {draw.__doc__} -->\n<g data-name="{name}" transform="translate({x} {y})" '
                        f'clip-path="url(#photoWindow)">{draw()}</g>')
    svg = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<!-- The tutorial\'s pictures, shown on its photo card.\n'
           '     Written by tools/art/tutorial_art.py. -->\n'
           '<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="600" viewBox="0 0 1024 600">\n'
           f'<defs>\n<clipPath id="photoWindow"><rect x="{L}" y="{T}" width="{S}" height="{S}"/></clipPath>\n'
           f'<symbol id="GfxTutorialPictures" overflow="visible" {FONT}>\n' + "\n".join(children)
           + '\n</symbol>\n</defs>\n<use href="#GfxTutorialPictures"/>\n</svg>\n')
    with open(os.path.join(ROOT, "assets", "art", "tutorial.svg"), "w") as f:
        f.write(svg)


main()
