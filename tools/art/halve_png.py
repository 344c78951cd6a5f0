# Halves a PNG (a 2x2 average) for the README, standard library only: 8-bit RGB or RGBA,
# not interlaced; writes RGB.
#   python3 tools/art/halve_png.py IN.png OUT.png
import struct, sys, zlib
def read(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    pos, idat, hdr = 8, b'', None
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos+8]); body = data[pos+8:pos+8+n]; pos += 12 + n
        if kind == b'IHDR': hdr = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT': idat += body
    w, h, depth, ctype, _, _, interlace = hdr
    assert depth == 8 and ctype in (2, 6) and interlace == 0, hdr
    bpp = 3 if ctype == 2 else 4
    raw = zlib.decompress(idat); stride = w * bpp
    rows, prev, i = [], bytearray(stride), 0
    for y in range(h):
        f = raw[i]; line = bytearray(raw[i+1:i+1+stride]); i += 1 + stride
        for x in range(stride):
            a = line[x-bpp] if x >= bpp else 0; b = prev[x]; c = prev[x-bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p-a), abs(p-b), abs(p-c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line); prev = line
    return w, h, bpp, rows
def write(path, w, h, rows):
    out, prev = bytearray(), bytearray(w * 3)
    for line in rows:
        up = bytes((line[x] - prev[x]) & 255 for x in range(len(line)))
        sub = bytes((line[x] - (line[x-3] if x >= 3 else 0)) & 255 for x in range(len(line)))
        best = min((bytes(line), 0), (sub, 1), (up, 2), key=lambda t: sum(v if v < 128 else 256 - v for v in t[0]))
        out += bytes([best[1]]) + best[0]; prev = line
    chunk = lambda k, b: struct.pack('>I', len(b)) + k + b + struct.pack('>I', zlib.crc32(k + b) & 0xffffffff)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
                           + chunk(b'IDAT', zlib.compress(bytes(out), 9)) + chunk(b'IEND', b''))
w, h, bpp, rows = read(sys.argv[1])
half = []
for y in range(0, h - 1, 2):
    r0, r1 = rows[y], rows[y+1]; line = bytearray()
    for x in range(0, w - 1, 2):
        for ch in range(3):
            i, j = x * bpp + ch, (x + 1) * bpp + ch
            line.append((r0[i] + r0[j] + r1[i] + r1[j] + 2) >> 2)
    half.append(line)
write(sys.argv[2], w // 2, h // 2, half)
