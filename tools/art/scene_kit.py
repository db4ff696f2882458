"""Building blocks shared by the scene scripts (endings_art.py, tutorial_art.py):
people, zombies, trees and buildings in the flat style of the map and the
portraits. Every function returns SVG drawing placed with a transform, so a
figure is written once and reused at any size."""

FONT = 'font-family="DejaVu Sans"'

SKINS = ["#f1c7a3", "#e0ac7e", "#c68a5c", "#9c6440", "#70452a"]
ZOMBIE_SKIN = "#8fae78"
ZOMBIE_DARK = "#5f7f4d"


def g(content, x=0, y=0, s=1.0, flip=False, extra=""):
    """Drawing moved to (x, y) and scaled; flip mirrors it left to right."""
    sx = -s if flip else s
    t = f"translate({x:g} {y:g})"
    if s != 1 or flip:
        t += f" scale({sx:g} {s:g})"
    return f'<g transform="{t}"{extra}>{content}</g>'


def text(name, box, size, fill, content, anchor="start", extra=""):
    """A text field with its preview placed as docs/art.md says."""
    x, y, w, h = box
    tx = x + 2 if anchor == "start" else x + w / 2 if anchor == "middle" else x + w - 2
    ty = y + 2 + 0.93 * size
    a = "" if anchor == "start" else f' text-anchor="{anchor}"'
    return (f'<text data-name="{name}" data-box="{x:g} {y:g} {w:g} {h:g}"{extra} x="{tx:g}" y="{ty:.1f}"{a} '
            f'font-size="{size}" fill="{fill}">{content}</text>')


# ---- people ---------------------------------------------------------------------------------
# A standing figure about 100 units tall, feet at (0, 0), facing the viewer.

def person(skin="#e0ac7e", shirt="#3f6e8c", legs="#33424f", hair="#3a2818", arms="down", extra=""):
    """arms: "down", "up" (cheering), "hold" (one arm forward, for a tool or a bag)."""
    arm_l = {"down": "M-15-62l-7 30", "up": "M-14-64l-14-30", "hold": "M-15-62l-7 30"}[arms]
    arm_r = {"down": "M15-62l7 30", "up": "M14-64l14-30", "hold": "M15-62l16 18"}[arms]
    hand_l = {"down": (-22, -32), "up": (-28, -94), "hold": (-22, -32)}[arms]
    hand_r = {"down": (22, -32), "up": (28, -94), "hold": (31, -44)}[arms]
    return (f'<path d="M-10-38l-3 38h9l4-28 4 28h9l-3-38z" fill="{legs}"/>'
            f'<path d="{arm_l}M{arm_r[1:]}" stroke="{shirt}" stroke-width="9" stroke-linecap="round" fill="none"/>'
            f'<circle cx="{hand_l[0]}" cy="{hand_l[1]}" r="4.5" fill="{skin}"/>'
            f'<circle cx="{hand_r[0]}" cy="{hand_r[1]}" r="4.5" fill="{skin}"/>'
            f'<path d="M-16-66c0-6 4-9 16-9s16 3 16 9l-4 30h-24z" fill="{shirt}"/>'
            f'<path d="M0-75c12 0 16 3 16 9l-4 30h-12z" fill="#000000" opacity="0.12"/>'
            f'<rect x="-4" y="-80" width="8" height="7" fill="{skin}"/>'
            f'<ellipse cx="0" cy="-89" rx="11" ry="12.5" fill="{skin}"/>'
            f'<path d="M-11.5-90c-1-11 5-15 11.5-15s12.5 4 11.5 15c-3-6-7-8-11.5-8s-8.5 2-11.5 8z" fill="{hair}"/>'
            f'<circle cx="-4" cy="-89" r="1.6" fill="#1f1a17"/><circle cx="4" cy="-89" r="1.6" fill="#1f1a17"/>'
            f'{extra}')


def silhouette(fill="#1d2329", arms="down"):
    """A figure in one colour, for crowds and figures against the light."""
    arm = {"down": "M-15-62l-7 30M15-62l7 30", "up": "M-14-64l-14-30M14-64l14-30",
           "hold": "M-15-62l-7 30M15-62l16 18"}[arms]
    return (f'<path d="M-10-38l-3 38h9l4-28 4 28h9l-3-38z" fill="{fill}"/>'
            f'<path d="{arm}" stroke="{fill}" stroke-width="9" stroke-linecap="round"/>'
            f'<path d="M-16-66c0-6 4-9 16-9s16 3 16 9l-4 30h-24z" fill="{fill}"/>'
            f'<rect x="-4" y="-80" width="8" height="7" fill="{fill}"/><ellipse cx="0" cy="-89" rx="11" ry="12.5" fill="{fill}"/>')


def zombie(skin=ZOMBIE_SKIN, shirt="#6b5a4a", legs="#3b3f45", eyes="#f4e29a", torn=True):
    """A shambling zombie about 100 units tall, feet at (0, 0), arms reaching right."""
    rip = ('<path d="M-14-46l5 6 4-7 5 6 5-7 4 7" stroke="#2a2a2a" stroke-opacity="0.45" stroke-width="2" fill="none"/>'
           if torn else "")
    return (f'<path d="M-9-38l-6 38h9l5-26 3 26h9l-2-38z" fill="{legs}"/>'
            f'<path d="M-2-62l34 2M4-56l32 8" stroke="{shirt}" stroke-width="9" stroke-linecap="round"/>'
            f'<circle cx="35" cy="-60" r="4.5" fill="{skin}"/><circle cx="39" cy="-48" r="4.5" fill="{skin}"/>'
            f'<path d="M-15-64c1-6 5-10 15-10s15 4 15 10l-3 27h-24z" fill="{shirt}"/>{rip}'
            f'<rect x="-1" y="-80" width="8" height="8" fill="{skin}"/>'
            f'<path d="M2-76c-9 0-13-6-13-14s6-13 13-13 12 5 12 13-3 14-12 14z" fill="{skin}"/>'
            f'<path d="M-11-92c2-8 8-11 13-11 7 0 12 4 12 10-5-4-12-4-25 1z" fill="{ZOMBIE_DARK}"/>'
            f'<circle cx="1" cy="-89" r="2.4" fill="{eyes}"/><circle cx="9" cy="-89" r="2.4" fill="{eyes}"/>'
            f'<path d="M0-81h10" stroke="#3a2a20" stroke-width="2.5" stroke-linecap="round"/>')


def zombie_shadow(fill="#141a16", eyes="#d8e86a"):
    """A zombie in one colour with bright eyes, for dark scenes."""
    return (f'<path d="M-9-38l-6 38h9l5-26 3 26h9l-2-38z" fill="{fill}"/>'
            f'<path d="M-2-62l34 2M4-56l32 8" stroke="{fill}" stroke-width="9" stroke-linecap="round"/>'
            f'<path d="M-15-64c1-6 5-10 15-10s15 4 15 10l-3 27h-24z" fill="{fill}"/>'
            f'<rect x="-1" y="-80" width="8" height="8" fill="{fill}"/>'
            f'<path d="M2-76c-9 0-13-6-13-14s6-13 13-13 12 5 12 13-3 14-12 14z" fill="{fill}"/>'
            f'<circle cx="1" cy="-89" r="2.4" fill="{eyes}"/><circle cx="9" cy="-89" r="2.4" fill="{eyes}"/>')


# ---- nature -----------------------------------------------------------------------------------

def pine(h=100, dark="#22473a", mid="#2f5c45", snow=False):
    """A pine tree with its foot at (0, 0), h units tall."""
    w = h * 0.42
    out = [f'<rect x="{-h * 0.04:g}" y="{-h * 0.14:g}" width="{h * 0.08:g}" height="{h * 0.14:g}" fill="#4a3628"/>']
    for k, (top, base, half) in enumerate(((0.62, 0.12, 1.0), (0.82, 0.38, 0.82), (1.0, 0.6, 0.62))):
        yt, yb, hw = -h * top, -h * base, w * half
        out.append(f'<path d="M{-hw:g} {yb:g}L0 {yt:g}L{hw:g} {yb:g}z" fill="{mid}"/>')
        out.append(f'<path d="M0 {yt:g}L{hw:g} {yb:g}H0z" fill="{dark}"/>')
        if snow:
            out.append(f'<path d="M0 {yt:g}L{hw * 0.45:g} {yt + (yb - yt) * 0.45:g}L0 {yt + (yb - yt) * 0.3:g}'
                       f'L{-hw * 0.45:g} {yt + (yb - yt) * 0.45:g}z" fill="#eef3f7"/>')
    return "".join(out)


def leafy(r=30, dark="#3c7a3a", light="#5a9e48"):
    """A round tree with its foot at (0, 0)."""
    return (f'<rect x="-4" y="{-r:g}" width="8" height="{r:g}" fill="#5a3e28"/>'
            f'<circle cx="0" cy="{-r * 1.8:g}" r="{r:g}" fill="{light}"/>'
            f'<path d="M0 {-r * 2.8:g}a{r:g} {r:g} 0 0 1 0 {2 * r:g}z" fill="{dark}"/>')


# ---- buildings --------------------------------------------------------------------------------

def iso_box(w, d, h, top, left, right):
    """An isometric block on the ground point (0, 0): w runs down-right, d down-left."""
    a, b = w * 0.866, w * 0.5
    c, e = d * 0.866, d * 0.5
    # ground corners: front (0,0); right (a,-b); left (-c,-e); back (a-c, -b-e)
    return (f'<path d="M0 0L{a:g} {-b:g}V{-b - h:g}L0 {-h:g}z" fill="{right}"/>'
            f'<path d="M0 0L{-c:g} {-e:g}V{-e - h:g}L0 {-h:g}z" fill="{left}"/>'
            f'<path d="M0 {-h:g}L{a:g} {-b - h:g}L{a - c:g} {-b - e - h:g}L{-c:g} {-e - h:g}z" fill="{top}"/>')


def block(x, w, h, fill, ground, windows="#f4e29a", lit=0.5, seed=0, cols=None):
    """A flat building face standing on the ground line, with a grid of windows, some lit."""
    out = [f'<rect x="{x:g}" y="{ground - h:g}" width="{w:g}" height="{h:g}" fill="{fill}"/>']
    cols = cols or max(1, int(w // 22))
    rows = max(1, int((h - 20) // 26))
    gap = w / cols
    n = seed
    lit_d, dark_d = [], []
    for r in range(rows):
        for c in range(cols):
            n = (n * 1103515245 + 12345) & 0x7FFFFFFF
            on = (n % 100) < lit * 100
            (lit_d if on else dark_d).append(f'M{x + c * gap + gap * 0.3:.1f} {ground - h + 14 + r * 26:g}'
                                             f'h{gap * 0.4:.1f}v12h{-gap * 0.4:.1f}z')
    # One path for the lit windows and one for the dark ones keeps the file small.
    if dark_d:
        out.append(f'<path d="{"".join(dark_d)}" fill="#000000" opacity="0.25"/>')
    if lit_d:
        out.append(f'<path d="{"".join(lit_d)}" fill="{windows}" opacity="0.9"/>')
    return "".join(out)


def skyline(ground, fill, x0=-200, x1=1230, seed=3, low=80, high=230, windows=None, lit=0.3):
    """A row of buildings along the ground line, as one flat colour or with windows."""
    out, x, n = [], x0, seed
    while x < x1:
        n = (n * 1103515245 + 12345) & 0x7FFFFFFF
        w = 50 + n % 70
        h = low + (n // 70) % (high - low)
        if windows:
            out.append(block(x, w, h, fill, ground, windows, lit, n))
        else:
            out.append(f'<rect x="{x:g}" y="{ground - h:g}" width="{w:g}" height="{h + 2:g}" fill="{fill}"/>')
        x += w + (n // 7) % 8
    return "".join(out)


def flag(colour="#3c9a4a", pole="#d9c7a7", h=60):
    """A flag on a pole with its foot at (0, 0)."""
    return (f'<rect x="-1.5" y="{-h:g}" width="3" height="{h:g}" fill="{pole}"/>'
            f'<path d="M1.5 {-h:g}c10-4 18 4 30 0v18c-12 4-20-4-30 0z" fill="{colour}"/>')


def wall(x0, x1, ground, h=40, fill="#8a8f94", dark="#6b7075", top="#a3a8ad"):
    """A fort wall of stacked sandbags and planks along the ground."""
    out = [f'<rect x="{x0:g}" y="{ground - h:g}" width="{x1 - x0:g}" height="{h:g}" fill="{fill}"/>',
           f'<rect x="{x0:g}" y="{ground - h:g}" width="{x1 - x0:g}" height="6" fill="{top}"/>']
    x, k, d = x0, 0, []
    while x < x1:
        d.append(f'M{x:g} {ground - h + 6:g}v{h - 6:g}M{x + (12 if k % 2 else 0):g} {ground - h / 2:g}h24')
        x += 24
        k += 1
    out.append(f'<path d="{"".join(d)}" stroke="{dark}" stroke-width="2"/>')
    return "".join(out)
