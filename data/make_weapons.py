#!/usr/bin/env python3
"""Writes the editor's bundled weapon sprites into data/Weapons/<ID><suffix>.tga.

For every weapon kind and sprite suffix in data/vesmer.ini: a small silhouette of our own drawing,
32-bit TGA with descriptor 8 (bottom row first), soft-edged through its alpha. The sprite pixel at
the weapon's grip offset (W<n>X, W<n>Y) is the hand on the handle. The "_up" variant is the same
weapon turned 30 degrees about the hand, barrel rising, "_down" 30 degrees the other way. The
catalogue has one grip offset per weapon, so everything above and left of the hand has to fit in
the GripY rows and GripX columns before it: a turned weapon is drawn as much smaller as that needs
(at least 40%), as if aimed away from the viewer.

Also the small drawing kit make_demo.py uses. Python 3 standard library only.
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


# ---- pictures ----

class Picture:
    """Width x height pixels of (r, g, b, a), top row first."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.px = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def over(self, x, y, colour, alpha):
        """Blends colour at alpha (0..1) over pixel (x, y), straight alpha."""
        if not (0 <= x < self.width and 0 <= y < self.height) or alpha <= 0:
            return
        r, g, b, a = self.px[y][x]
        fa = a / 255.0
        out = alpha + fa * (1 - alpha)
        if out <= 0:
            return
        mix = [(colour[i] * alpha + (r, g, b)[i] * fa * (1 - alpha)) / out for i in range(3)]
        self.px[y][x] = (round(mix[0]), round(mix[1]), round(mix[2]), round(out * 255))


def write_tga(path, pic):
    """32-bit uncompressed true-colour TGA, descriptor 8: 8 alpha bits, bottom-left origin."""
    header = struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, pic.width, pic.height, 32, 8)
    rows = bytearray()
    for y in range(pic.height - 1, -1, -1):
        for r, g, b, a in pic.px[y]:
            rows += bytes((b, g, r, a))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(header + bytes(rows))


# ---- shapes: each answers whether a point (x, y) lies inside ----

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def capsule(x0, y0, x1, y1, radius):
    """A thick line with round ends."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= radius * radius
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                hit = not hit
        return hit
    return inside


def paint(pic, layers, transform=lambda x, y: (x, y), samples=4):
    """Draws (shape, colour) layers, later ones on top, each pixel supersampled samples^2 times.
    transform maps a picture position to the shapes' own space."""
    for py in range(pic.height):
        for px in range(pic.width):
            for shape, colour in layers:
                hits = 0
                for sy in range(samples):
                    for sx in range(samples):
                        x, y = transform(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples)
                        hits += shape(x, y)
                if hits:
                    pic.over(px, py, colour, hits / samples ** 2)


def extent(layers, transform_back, box):
    """The bounding box (in picture space) of the layers' shapes, found on a fine grid of box."""
    x0, y0, x1, y1 = box
    found = [math.inf, math.inf, -math.inf, -math.inf]
    steps = 2
    for j in range(int((y1 - y0) * steps)):
        for i in range(int((x1 - x0) * steps)):
            gx, gy = x0 + i / steps, y0 + j / steps
            if any(shape(gx, gy) for shape, _ in layers):
                x, y = transform_back(gx, gy)
                found = [min(found[0], x), min(found[1], y), max(found[2], x), max(found[3], y)]
    return found


# ---- the weapons, in their own space: x along the barrel from the hand, y down ----

METAL, DARK, WOOD, OLIVE, BRASS = (92, 96, 104), (44, 46, 52), (128, 82, 44), (88, 104, 60), (196, 160, 72)


def pistol():
    return [(rect(-1.5, -1, 2.5, 5.5), DARK),                      # handle
            (rect(-4, -5, 10, -1), METAL),                         # slide and barrel
            (rect(2.5, -1, 5.5, 2), DARK), (rect(3, -0.2, 4.8, 1.3), (0, 0, 0)),  # trigger guard
            (rect(-4, -5, 10, -4.2), (150, 154, 160))]             # light on the top edge


def shotgun():
    return [(polygon([(-8, -3), (-2, -3.5), (-1, 1), (-8, 2.5)]), WOOD),  # stock
            (rect(-1.5, -1, 1.5, 4.5), WOOD),                      # hand grip
            (rect(-2, -4.5, 25, -2), METAL),                       # receiver and barrel
            (rect(8, -2, 17, 0.5), WOOD),                          # pump
            (rect(-2, -4.5, 25, -3.8), (150, 154, 160))]


def rifle():
    return [(polygon([(-10, -3), (-3, -4), (-3, 0.5), (-10, 3)]), WOOD),  # stock
            (rect(-3, -4, 13, 0), METAL),                          # body
            (rect(-1, 0, 2, 5), DARK),                             # hand grip
            (rect(4, 0, 7, 6), DARK),                              # magazine
            (rect(13, -3, 31, -1.8), DARK),                        # barrel
            (rect(1, -5.2, 10, -4), DARK)]                         # sight rail


def rocket():
    return [(rect(-14, -6.5, 22, -0.5), OLIVE),                    # tube
            (polygon([(22, -7), (29, -3.5), (22, 0)]), (160, 40, 32)),  # warhead
            (rect(-14, -7, -11, 0), DARK), (rect(18, -7, 21, 0), DARK),  # tube ends
            (rect(-1.5, -0.5, 2, 5.5), DARK),                      # hand grip
            (rect(-6, -0.5, -3, 3), DARK)]                         # rear grip


def crossbow():
    return [(polygon([(-9, -2.5), (-2, -3), (-2, 0.5), (-9, 2)]), WOOD),   # stock
            (rect(-2, -3, 20, -0.5), WOOD),                        # tiller
            (rect(-1, -0.5, 2, 4.5), DARK),                        # hand grip
            (capsule(18, -1.8, 14, -8.5, 1.2), METAL), (capsule(18, -1.8, 14, 6, 1.2), METAL),  # limbs
            (capsule(14, -8.5, 3, -1.8, 0.35), (220, 220, 200)),   # string
            (capsule(14, 6, 3, -1.8, 0.35), (220, 220, 200)),
            (rect(3, -4, 22, -3.2), BRASS)]                        # bolt


def flamer():
    return [(ellipse(-2, 3.5, 5.5, 2.6), (170, 60, 30)),           # fuel tank under the hand
            (rect(-8, -4, 14, -0.5), METAL),                       # body
            (rect(-1.2, -0.5, 1.8, 4.5), DARK),                    # hand grip
            (polygon([(14, -4.5), (24, -5.5), (24, 1), (14, 0)]), DARK),  # nozzle
            (rect(24, -4, 26, -0.5), (240, 150, 40)),              # pilot flame
            (rect(-8, -4, 14, -3.3), (150, 154, 160))]


def coilgun():
    layers = [(rect(-6, -4, 28, 0), (70, 90, 110)),                # barrel
              (rect(-1.5, 0, 1.5, 5), DARK)]                       # hand grip
    layers += [(rect(6 + 5 * i, -5.5, 8.5 + 5 * i, 1.5), BRASS) for i in range(4)]  # coils
    layers += [(rect(27, -3, 29, -1), (90, 200, 255))]             # muzzle glow
    return layers


def hammer():
    return [(capsule(-2, 0, 16, 0, 1.4), WOOD),                    # handle, held near its end
            (rect(14, -8, 22, 6), DARK),                           # head
            (rect(14, -8, 22, -6.5), (150, 154, 160))]


DRAWINGS = {'pistol': pistol, 'shotgun': shotgun, 'rifle': rifle, 'rocket': rocket, 'crossbow': crossbow,
            'flamer': flamer, 'coilgun': coilgun, 'hammer': hammer}
TURN = {'': 0, '_up': 30, '_down': -30}  # degrees the barrel rises for each sprite suffix


WEAPON_BOX = (-16, -10, 32, 10)  # weapon space that holds every drawing


def placement(grip_x, grip_y, angle_deg, scale):
    """Maps weapon space to picture space and back: turned by angle_deg (barrel rising) about the
    hand, drawn at scale (0..1), the hand at (grip_x, grip_y)."""
    a = math.radians(angle_deg)
    c, s = math.cos(a) * scale, math.sin(a) * scale

    def forward(wx, wy):
        return grip_x + c * wx + s * wy, grip_y - s * wx + c * wy

    def back(x, y):
        dx, dy = x - grip_x, y - grip_y
        k = scale * scale
        return (c * dx - s * dy) / k, (s * dx + c * dy) / k
    return forward, back


def weapon_sprite(layers, grip_x, grip_y, angle_deg, length):
    forward, back = placement(grip_x, grip_y, angle_deg, length)
    x0, y0, x1, y1 = extent(layers, forward, WEAPON_BOX)
    pic = Picture(math.ceil(x1) + 1, math.ceil(y1) + 1)
    paint(pic, layers, back)
    return pic, (x0, y0)


def fitting_scale(layers, grip_x, grip_y, angle_deg):
    """The largest scale (down to 0.4) at which the drawing stays right of column 0 and below row 0."""
    for step in range(50, 19, -1):
        scale = step / 50
        x0, y0, _, _ = extent(layers, placement(grip_x, grip_y, angle_deg, scale)[0], WEAPON_BOX)
        if x0 >= -0.25 and y0 >= -0.25:
            return scale
    return 0.4


# ---- the catalogue ----

def read_sections(path):
    """The sections of an INI file as {section: {key: value}}, names in lower case."""
    sections, current = {}, None
    with open(path, encoding='cp1251') as f:
        for line in f:
            line = line.strip()
            if line.startswith('[') and line.endswith(']'):
                current = sections.setdefault(line[1:-1].lower(), {})
            elif '=' in line and current is not None and not line.startswith(';'):
                key, value = line.split('=', 1)
                current[key.strip().lower()] = value.strip()
    return sections


def read_catalogue(path):
    """The [General] suffixes and the [Weapons] entries (ID, grip) of vesmer.ini."""
    sections = read_sections(path)
    general, weapons = sections.get('general', {}), sections.get('weapons', {})
    suffixes = [general.get('suffix%d' % i, '') for i in range(int(general.get('suffixn', '1')))]
    kinds = []
    for n in range(1, int(general.get('weapons', '0')) + 1):
        kinds.append((weapons['w%did' % n], int(weapons.get('w%dx' % n, '0')), int(weapons.get('w%dy' % n, '0'))))
    return suffixes, kinds


def read_animation_kinds(path):
    """The [Animations] entries of vesmer.ini: (ID, whether it shows the weapon)."""
    sections = read_sections(path)
    anims = sections.get('animations', {})
    count = int(sections.get('general', {}).get('animations', '0'))
    return [(anims['a%did' % n], anims.get('a%dshowweapon' % n, '0') == '1') for n in range(1, count + 1)]


def main():
    suffixes, kinds = read_catalogue(os.path.join(HERE, 'vesmer.ini'))
    for weapon_id, grip_x, grip_y in kinds:
        if weapon_id not in DRAWINGS:
            sys.exit('no drawing for weapon %s' % weapon_id)
        layers = DRAWINGS[weapon_id]()
        for suffix in suffixes:
            angle = TURN.get(suffix, 0)
            scale = fitting_scale(layers, grip_x, grip_y, angle) if angle else 1.0
            pic, _ = weapon_sprite(layers, grip_x, grip_y, angle, scale)
            path = os.path.join(HERE, 'Weapons', weapon_id + suffix + '.tga')
            write_tga(path, pic)
            print('%s: %d x %d, turned %d degrees, drawn at %d%%' %
                  (os.path.relpath(path, HERE), pic.width, pic.height, angle, round(scale * 100)))


if __name__ == '__main__':
    main()
