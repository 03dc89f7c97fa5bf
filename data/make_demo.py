#!/usr/bin/env python3
"""Writes the demo model into data/demo/: demo.txt (the description file, Windows-1251) and the
TGA sheets and masks of a small blob figure holding a weapon, with its gibs picture and mask, and
three short WAV sounds.

Frames are 64 x 64, side by side. The mask covers the shirt (white, so it shows the player colour
itself) and the trousers (grey, a darker shade of it). Every frame's weapon grip point is the
figure's hand: the script that draws the arm to a point writes that point. There is a section
for every animation kind of data/vesmer.ini (run make_catalogue.py first), with grip points for
every weapon kind where the kind shows one. Python 3 standard library only.
"""
import math
import os
import sys
import wave

sys.dont_write_bytecode = True  # no __pycache__ beside the data
from make_weapons import (Picture, capsule, ellipse, paint, polygon, read_animation_kinds, read_catalogue,
                          write_tga)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, 'demo')

SKIN, HAIR, OUTLINE = (232, 190, 150), (90, 60, 30), (40, 30, 30)
SHIRT, TROUSERS, BOOTS = (200, 200, 200), (120, 120, 130), (60, 45, 35)
WHITE, GREY = (255, 255, 255), (150, 150, 150)


def write_wav(path, start_hz, end_hz, seconds, rate=8000):
    """A short falling tone, 8-bit mono, fading out: enough to hear which sound plays."""
    n = int(rate * seconds)
    phase, data = 0.0, bytearray()
    for i in range(n):
        t = i / n
        phase += 2 * math.pi * (start_hz + (end_hz - start_hz) * t) / rate
        data.append(int(128 + 100 * (1 - t) * math.sin(phase)))
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(rate)
        w.writeframes(bytes(data))


def outlined(shape, grow=1.2):
    """A copy of shape a little larger: drawn darker under the part, it gives the outline."""
    return lambda x, y: any(shape(x + dx, y + dy) for dx, dy in ((grow, 0), (-grow, 0), (0, grow), (0, -grow)))


def with_outline(parts):
    return [(outlined(shape), OUTLINE) for shape, _ in parts] + parts


def figure(bob=0, step=0.0, hand=(41, 33), lean=0.0, crouch=0):
    """The body's layers and the mask's layers of one pose. step -1..1 swings the legs, lean tilts
    the upper body to the right (pixels at the head), crouch pulls the feet up."""
    hip_y = 42 + bob
    head = (30 + lean, 14 + bob)
    shoulder = (31 + lean * 0.6, 25 + bob)
    feet = ((27 + 7 * step, 60 - crouch), (33 - 7 * step, 60 - crouch))
    # A leg is two 9-pixel bones: feet nearer the hip than that push the knees forwards.
    bend = math.sqrt(max(0.0, 81 - ((feet[0][1] - hip_y) / 2) ** 2))
    knees = tuple(((hip_x + fx) / 2 + bend * 0.8, (hip_y + fy) / 2) for hip_x, (fx, fy) in zip((29, 31), feet))
    legs = [capsule(29, hip_y, knees[0][0], knees[0][1], 3), capsule(knees[0][0], knees[0][1], *feet[0], 3),
            capsule(31, hip_y, knees[1][0], knees[1][1], 3), capsule(knees[1][0], knees[1][1], *feet[1], 3)]
    boots = [ellipse(feet[0][0] + 2, feet[0][1] + 1, 4, 2.2), ellipse(feet[1][0] + 2, feet[1][1] + 1, 4, 2.2)]
    torso = polygon([(22 + lean * 0.6, 24 + bob), (39 + lean * 0.6, 24 + bob), (37, hip_y + 1), (23, hip_y + 1)])
    arm = capsule(shoulder[0], shoulder[1], hand[0], hand[1], 2.6)
    fist = ellipse(hand[0], hand[1], 3, 3)
    parts = ([(s, TROUSERS) for s in legs] + [(s, BOOTS) for s in boots] + [(torso, SHIRT)] +
             [(ellipse(*head, 7.5, 8), SKIN), (ellipse(head[0] - 1, head[1] - 5, 7, 4), HAIR),
              (ellipse(head[0] + 4, head[1] - 1, 1.2, 1.4), OUTLINE), (arm, SHIRT), (fist, SKIN)])
    body = with_outline(parts)
    sleeve = lambda x, y: arm(x, y) and not fist(x, y)  # the bare hand keeps its own colour
    mask = [(s, GREY) for s in legs] + [(torso, WHITE), (sleeve, WHITE)]
    return body, mask


def turned(pose, angle_deg, pivot, shift=(0, 0)):
    """A pose turned by angle_deg about pivot (negative: falling backwards, to the left), then moved."""
    a = math.radians(angle_deg)
    c, s = math.cos(a), math.sin(a)

    def place(shape):
        def inside(x, y):
            dx, dy = x - shift[0] - pivot[0], y - shift[1] - pivot[1]
            return shape(pivot[0] + c * dx + s * dy, pivot[1] - s * dx + c * dy)
        return inside
    body, mask = pose
    return [(place(sh), col) for sh, col in body], [(place(sh), col) for sh, col in mask]


def sheet(name, poses):
    """Writes name.tga and name_mask.tga, one 64-pixel frame per pose."""
    pic, mask = Picture(64 * len(poses), 64), Picture(64 * len(poses), 64)
    for i, (body_layers, mask_layers) in enumerate(poses):
        for target, layers in ((pic, body_layers), (mask, mask_layers)):
            frame = Picture(64, 64)
            paint(frame, layers, samples=3)
            for y in range(64):
                target.px[y][64 * i:64 * (i + 1)] = frame.px[y]
    write_tga(os.path.join(OUT, name + '.tga'), pic)
    write_tga(os.path.join(OUT, name + '_mask.tga'), mask)


def poses():
    """Every animation of the catalogue: ID -> (sheet, delay, back-and-forth, frames), each frame a
    (figure keywords, hand) pair. The hand is where the arm is drawn to, so it is the grip point.
    Die, whose frames are turned about the feet, is drawn apart in main()."""
    walk = [(1, -1.0), (0, 0.0), (1, 1.0), (0, 0.0)]
    run = [(2, -1.3), (0, 0.0), (2, 1.3), (0, 0.0)]
    table = {
        'Stand': ('stand', 30, 1, [dict(bob=b) for b in (0, 1)]),
        'Walk': ('walk', 8, 0, [dict(bob=b, step=s) for b, s in walk]),
        'Run': ('run', 5, 0, [dict(bob=b, step=s, lean=3) for b, s in run]),
        'Jump': ('jump', 8, 0, [dict(bob=3, crouch=0), dict(bob=-3, crouch=7), dict(bob=-6, crouch=10)]),
        'Attack': ('attack', 6, 0, [dict(), dict(lean=-1), dict(lean=-0.5)]),
        'AimUp': ('aimup', 30, 1, [dict(bob=b) for b in (0, 1)]),
        'AimDown': ('aimdown', 30, 1, [dict(bob=b) for b in (0, 1)]),
        'Crouch': ('crouch', 20, 1, [dict(bob=b) for b in (8, 9)]),
        'Fall': ('fall', 6, 0, [dict(bob=-2, step=s, crouch=2) for s in (0.6, -0.6)]),
        'Pain': ('pain', 10, 0, [dict(lean=-3), dict(lean=-5, bob=1)]),
        'Cheer': ('cheer', 12, 1, [dict(bob=b) for b in (0, -2)]),
    }
    # The hand of each frame, from the same numbers the body is drawn with.
    hands = {
        'Stand': lambda i, k: (41, 33 + k.get('bob', 0)),
        'Walk': lambda i, k: (41, 33 + k['bob']),
        'Run': lambda i, k: (43, 31 + k['bob']),
        'Jump': lambda i, k: (41, 32 + k['bob']),
        'Attack': lambda i, k: ((41, 33), (38, 32), (40, 33))[i],
        'AimUp': lambda i, k: (42, 21 + k['bob']),
        'AimDown': lambda i, k: (41, 42 + k['bob']),
        'Crouch': lambda i, k: (41, 33 + k['bob']),
        'Fall': lambda i, k: (43, (27, 25)[i]),
        'Pain': lambda i, k: (36, 38 + k.get('bob', 0)),
        'Cheer': lambda i, k: (38, 7 + k['bob']),
    }
    out = {}
    for anim_id, (sheet_name, delay, back, frames) in table.items():
        listed = []
        for i, kwargs in enumerate(frames):
            listed.append((kwargs, hands[anim_id](i, kwargs)))
        out[anim_id] = (sheet_name, delay, back, listed)
    return out


def main():
    _, weapons = read_catalogue(os.path.join(HERE, 'vesmer.ini'))
    kinds = read_animation_kinds(os.path.join(HERE, 'vesmer.ini'))
    table = poses()
    for anim_id, (name, _, _, frames) in table.items():
        sheet(name, [figure(hand=hand, **kwargs) for kwargs, hand in frames])
    # Falling backwards about the feet, then lying on the ground.
    sheet('die', [figure(hand=(37, 37), lean=-3),
                  turned(figure(hand=(38, 38)), -35, (34, 61)),
                  turned(figure(hand=(36, 40), step=0.5), -90, (30, 38), shift=(8, 17))])
    table['Die'] = ('die', 12, 0, [({}, None)] * 3)

    # Gibs: four pieces of 16 x 16 side by side.
    pieces = [[(ellipse(8, 8, 6.5, 7), SKIN), (ellipse(7, 4, 6, 3.5), HAIR)],
              [(polygon([(2, 3), (14, 2), (13, 13), (3, 14)]), SHIRT)],
              [(capsule(3, 12, 13, 4, 2.6), SHIRT), (ellipse(13, 4, 3, 3), SKIN)],
              [(capsule(4, 3, 10, 12, 3), TROUSERS), (ellipse(12, 13, 4, 2.2), BOOTS)]]
    gibs, gibs_mask = Picture(64, 16), Picture(64, 16)
    for i, layers in enumerate(pieces):
        moved = [((lambda x, y, shape=shape, i=i: shape(x - 16 * i, y)), colour) for shape, colour in layers]
        paint(gibs, with_outline(moved), samples=3)
        if i in (1, 2):  # the shirt pieces take the player colour
            paint(gibs_mask, [(moved[0][0], WHITE)], samples=3)
    write_tga(os.path.join(OUT, 'gibs.tga'), gibs)
    write_tga(os.path.join(OUT, 'gibs_mask.tga'), gibs_mask)

    lines = ['[Model]', 'name=Демо', 'author=vesmer', 'description=Демонстрационная модель: человечек с оружием',
             'version=1', 'flag_point=30:2', 'flag_angle=20', '',
             '[Sound]', 'pain1=ouch', 'painlevel1=1', 'pain2=oof', 'painlevel2=3', 'pain3=N/A', 'painlevel3=1',
             'die1=death', 'dielevel1=1', 'die2=N/A', 'dielevel2=1', '',
             '[Gibs]', 'Resource=gibs', 'Mask=gibs_mask', 'Count=4', '']
    for anim_id, show_weapon in kinds:
        if anim_id not in table:
            sys.exit('no poses for animation %s' % anim_id)
        name, delay, back, frames = table[anim_id]
        lines += ['[%sAnim]' % anim_id, 'resource=' + name, 'mask=' + name + '_mask', 'frames=%d' % len(frames),
                  'waitcount=%d' % delay, 'backanim=%d' % back]
        if show_weapon:
            points = ','.join('%d:%d' % hand for _, hand in frames)
            lines += ['%s_points=%s' % (w, points) for w, _, _ in weapons]
        lines.append('')
    for name, start, end, seconds in (('ouch', 700, 400, 0.15), ('oof', 300, 180, 0.2), ('death', 500, 60, 0.5)):
        write_wav(os.path.join(OUT, name + '.wav'), start, end, seconds)
    with open(os.path.join(OUT, 'demo.txt'), 'wb') as f:
        f.write(('\r\n'.join(lines) + '\r\n').encode('cp1251'))
    print('wrote', os.path.relpath(OUT, HERE))


if __name__ == '__main__':
    main()
