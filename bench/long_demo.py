"""The demo model's longest animation, and a long one made from it, for the bench/*.sh scripts."""
import os
import re
import struct

DEMO = 'data/demo/demo.txt'


def animations(demo=DEMO):
    """Every animation section of the description file: (ID, its keys in lower case), in file order."""
    text = open(demo, 'rb').read().decode('cp1251')
    found = []
    for name, body in re.findall(r'^\[(\w+)Anim\]\s*$(.*?)(?=^\[|\Z)', text, re.M | re.S):
        found.append((name, {k.lower(): v for k, v in re.findall(r'^(\w+)=(.*?)\s*$', body, re.M)}))
    return found


def longest(demo=DEMO):
    """The animation with the most frames (the first of them): (ID, keys)."""
    return max(animations(demo), key=lambda a: int(a[1].get('frames', '0')))


def _repeat(name, count, folder):
    # The sheet's 64-pixel frames over and over until there are count of them, as a TGA of its kind.
    data = open(os.path.join(os.path.dirname(DEMO), name + '.tga'), 'rb').read()
    header = list(struct.unpack('<BBBHHBHHHHBB', data[:18]))
    width, height, depth = header[8], header[9], header[10] // 8
    start = 18 + header[0]
    rows = [data[start + y * width * depth:start + (y + 1) * width * depth] for y in range(height)]
    cell = 64 * depth
    header[8], header[0] = 64 * count, 0
    with open(os.path.join(folder, name + '.tga'), 'wb') as f:
        f.write(struct.pack('<BBBHHBHHHHBB', *header))
        for row in rows:
            cells = [row[i * cell:(i + 1) * cell] for i in range(width // 64)]
            f.write(b''.join(cells[i % len(cells)] for i in range(count)))


def long_model(folder, count):
    """The longest animation's frames (sheet, mask, points) repeated to count, written into folder as
    long.txt with its pictures: (the description file's path, ID, the keys with the new frame count)."""
    name, fields = longest()
    os.makedirs(folder, exist_ok=True)
    _repeat(fields['resource'], count, folder)
    _repeat(fields['mask'], count, folder)
    path = os.path.join(folder, 'long.txt')
    # The pictures are named with their .tga: a bare name gets one only when its whole path holds no
    # '.', and a temporary folder's name may have one.
    with open(path, 'w', newline='\r\n') as out:
        out.write('[%sAnim]\nresource=%s.tga\nmask=%s.tga\nframes=%d\nwaitcount=%s\nbackanim=%s\n'
                  % (name, fields['resource'], fields['mask'], count, fields.get('waitcount', '1'),
                     fields.get('backanim', '0')))
        for k, v in fields.items():
            if k.endswith('_points'):
                v = v.split(',')
                out.write('%s=%s\n' % (k, ','.join(v[i % len(v)] for i in range(count))))
    return path, name, dict(fields, frames=str(count))
