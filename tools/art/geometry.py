"""Plane geometry on polygons given as lists of (x, y) tuples, y up."""

import math

EPS = 1e-9


def signed_area(poly):
    s = 0.0
    for i, (x0, y0) in enumerate(poly):
        x1, y1 = poly[(i + 1) % len(poly)]
        s += x0 * y1 - x1 * y0
    return s / 2.0


def area(poly):
    return abs(signed_area(poly))


def ccw(poly):
    return list(poly) if signed_area(poly) > 0 else list(reversed(poly))


def centroid(poly):
    a = signed_area(poly)
    cx = cy = 0.0
    for i, (x0, y0) in enumerate(poly):
        x1, y1 = poly[(i + 1) % len(poly)]
        c = x0 * y1 - x1 * y0
        cx += (x0 + x1) * c
        cy += (y0 + y1) * c
    return (cx / (6 * a), cy / (6 * a))


def bbox(poly):
    xs = [p[0] for p in poly]
    ys = [p[1] for p in poly]
    return min(xs), min(ys), max(xs), max(ys)


def clip_halfplane(poly, a, b, c):
    """Keeps the part of poly where a*x + b*y <= c (Sutherland-Hodgman step)."""
    out = []
    n = len(poly)
    for i in range(n):
        p = poly[i]
        q = poly[(i + 1) % n]
        fp = a * p[0] + b * p[1] - c
        fq = a * q[0] + b * q[1] - c
        if fp <= EPS:
            out.append(p)
        if (fp < -EPS and fq > EPS) or (fp > EPS and fq < -EPS):
            t = fp / (fp - fq)
            out.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
    return clean(out)


def halfplane_left_of(p, q):
    """Half-plane left of the directed line p->q, as (a, b, c) for clip_halfplane."""
    dx, dy = q[0] - p[0], q[1] - p[1]
    # left side: cross(d, x - p) >= 0  <=>  dy*x - dx*y <= dy*px - dx*py
    return (dy, -dx, dy * p[0] - dx * p[1])


def clean(poly, tol=1e-7):
    """Drops repeated points and points on a straight run."""
    pts = []
    for p in poly:
        if not pts or math.dist(p, pts[-1]) > tol:
            pts.append(p)
    while len(pts) > 1 and math.dist(pts[0], pts[-1]) <= tol:
        pts.pop()
    changed = True
    while changed and len(pts) > 3:
        changed = False
        for i in range(len(pts)):
            a, b, c = pts[i - 1], pts[i], pts[(i + 1) % len(pts)]
            cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
            if abs(cross) < 1e-10:
                pts.pop(i)
                changed = True
                break
    return pts


def point_in_polygon(pt, poly):
    x, y = pt
    inside = False
    n = len(poly)
    for i in range(n):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % n]
        if (y0 > y) != (y1 > y):
            xi = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
            if xi > x:
                inside = not inside
    return inside


def seg_point_distance(p, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    L2 = dx * dx + dy * dy
    t = 0.0 if L2 == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / L2))
    return math.hypot(p[0] - ax - t * dx, p[1] - ay - t * dy)


def boundary_distance(pt, poly):
    return min(seg_point_distance(pt, poly[i], poly[(i + 1) % len(poly)]) for i in range(len(poly)))


def segments_cross(p1, p2, p3, p4):
    """True when the open segments p1p2 and p3p4 properly intersect."""
    def orient(a, b, c):
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
    d1 = orient(p3, p4, p1)
    d2 = orient(p3, p4, p2)
    d3 = orient(p1, p2, p3)
    d4 = orient(p1, p2, p4)
    return ((d1 > EPS and d2 < -EPS) or (d1 < -EPS and d2 > EPS)) and (
        (d3 > EPS and d4 < -EPS) or (d3 < -EPS and d4 > EPS))


def is_simple(poly):
    n = len(poly)
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        for j in range(i + 2, n):
            if i == 0 and j == n - 1:
                continue
            if segments_cross(a, b, poly[j], poly[(j + 1) % n]):
                return False
    return True


def shared_border_length(pa, pb, tol=1e-4):
    """Length of boundary that the two polygons have in common (collinear overlapping edges)."""
    total = 0.0
    for i in range(len(pa)):
        a0, a1 = pa[i], pa[(i + 1) % len(pa)]
        ax, ay = a1[0] - a0[0], a1[1] - a0[1]
        la = math.hypot(ax, ay)
        if la < 1e-9:
            continue
        ux, uy = ax / la, ay / la
        for j in range(len(pb)):
            b0, b1 = pb[j], pb[(j + 1) % len(pb)]
            # both ends of b must lie on a's line
            d0 = abs((b0[0] - a0[0]) * uy - (b0[1] - a0[1]) * ux)
            d1 = abs((b1[0] - a0[0]) * uy - (b1[1] - a0[1]) * ux)
            if d0 > tol or d1 > tol:
                continue
            t0 = (b0[0] - a0[0]) * ux + (b0[1] - a0[1]) * uy
            t1 = (b1[0] - a0[0]) * ux + (b1[1] - a0[1]) * uy
            lo, hi = max(0.0, min(t0, t1)), min(la, max(t0, t1))
            if hi > lo:
                total += hi - lo
    return total


def catmull_rom(points, step=0.08, closed=False):
    """Centripetal Catmull-Rom through the key points, sampled about every `step` units."""
    pts = list(points)
    if closed:
        ext = [pts[-1]] + pts + [pts[0], pts[1]]
        spans = len(pts)
    else:
        first = (2 * pts[0][0] - pts[1][0], 2 * pts[0][1] - pts[1][1])
        last = (2 * pts[-1][0] - pts[-2][0], 2 * pts[-1][1] - pts[-2][1])
        ext = [first] + pts + [last]
        spans = len(pts) - 1
    out = []
    for i in range(spans):
        p0, p1, p2, p3 = ext[i], ext[i + 1], ext[i + 2], ext[i + 3]

        def tj(ti, a, b):
            return ti + max(math.dist(a, b), 1e-6) ** 0.5

        t0 = 0.0
        t1 = tj(t0, p0, p1)
        t2 = tj(t1, p1, p2)
        t3 = tj(t2, p2, p3)
        count = max(2, int(math.ceil(math.dist(p1, p2) / step)))
        for k in range(count):
            t = t1 + (t2 - t1) * k / count

            def lerp(a, b, ta, tb):
                w = (t - ta) / (tb - ta)
                return (a[0] + (b[0] - a[0]) * w, a[1] + (b[1] - a[1]) * w)

            a1 = lerp(p0, p1, t0, t1)
            a2 = lerp(p1, p2, t1, t2)
            a3 = lerp(p2, p3, t2, t3)
            b1 = lerp(a1, a2, t0, t2)
            b2 = lerp(a2, a3, t1, t3)
            out.append(lerp(b1, b2, t1, t2))
    if not closed:
        out.append(pts[-1])
    return out


def clip_segment_to_polygon(a, b, poly):
    """Pieces of segment ab that lie inside poly, as (start, end) pairs."""
    return clip_segment_to_loops(a, b, [poly])


def inner_contours(poly, levels, step=0.0125):
    """Loops at distance `level` inside poly, for each level, traced on a distance field.

    Unlike a mitred offset this stays clean at concave corners and narrow necks: it rounds
    where the outline turns inwards and splits where the part is thinner than twice the level.
    Returns {level: [loop, ...]} with loops as point lists (world units).
    """
    x0, y0, x1, y1 = bbox(poly)
    nx = int(math.ceil((x1 - x0) / step)) + 3
    ny = int(math.ceil((y1 - y0) / step)) + 3
    ox, oy = x0 - step, y0 - step
    edges = [(poly[i], poly[(i + 1) % len(poly)]) for i in range(len(poly))]
    field = []
    for j in range(ny):
        y = oy + j * step
        row = []
        for i in range(nx):
            p = (ox + i * step, y)
            if point_in_polygon(p, poly):
                row.append(min(seg_point_distance(p, a, b) for a, b in edges))
            else:
                row.append(-step)
        field.append(row)
    return {level: _march(field, nx, ny, ox, oy, step, level) for level in levels}


def _march(field, nx, ny, ox, oy, step, level):
    def lerp(pa, pb, va, vb):
        t = (level - va) / (vb - va)
        return (pa[0] + (pb[0] - pa[0]) * t, pa[1] + (pb[1] - pa[1]) * t)

    segs = []
    for j in range(ny - 1):
        for i in range(nx - 1):
            v = [field[j][i], field[j][i + 1], field[j + 1][i + 1], field[j + 1][i]]
            p = [(ox + i * step, oy + j * step), (ox + (i + 1) * step, oy + j * step),
                 (ox + (i + 1) * step, oy + (j + 1) * step), (ox + i * step, oy + (j + 1) * step)]
            inside = [val >= level for val in v]
            if all(inside) or not any(inside):
                continue
            # crossing points on the four cell sides, in order 0-1, 1-2, 2-3, 3-0
            cross = {}
            for k in range(4):
                a, b = k, (k + 1) % 4
                if inside[a] != inside[b]:
                    cross[k] = lerp(p[a], p[b], v[a], v[b])
            ks = sorted(cross)
            if len(ks) == 2:
                segs.append((cross[ks[0]], cross[ks[1]]))
            else:  # saddle: decide by the centre value
                centre_in = sum(v) / 4 >= level
                if inside[0] == centre_in:
                    segs.append((cross[0], cross[1]))
                    segs.append((cross[2], cross[3]))
                else:
                    segs.append((cross[3], cross[0]))
                    segs.append((cross[1], cross[2]))
    # chain the segments into loops
    def key(pt):
        return (round(pt[0] / step * 1000), round(pt[1] / step * 1000))

    ends = {}
    for idx, (a, b) in enumerate(segs):
        ends.setdefault(key(a), []).append(idx)
        ends.setdefault(key(b), []).append(idx)
    used = [False] * len(segs)
    loops = []
    for start in range(len(segs)):
        if used[start]:
            continue
        used[start] = True
        a, b = segs[start]
        loop = [a, b]
        while True:
            nxt = None
            for idx in ends.get(key(loop[-1]), []):
                if not used[idx]:
                    nxt = idx
                    break
            if nxt is None:
                break
            used[nxt] = True
            s0, s1 = segs[nxt]
            loop.append(s1 if key(s0) == key(loop[-1]) else s0)
        if key(loop[0]) == key(loop[-1]):
            loop.pop()
        if len(loop) >= 4:
            loops.append(ccw(simplify(loop, step * 0.15)))
    return loops


def simplify(loop, tol):
    """Ramer-Douglas-Peucker on a closed loop."""
    if len(loop) < 5:
        return loop
    far = max(range(len(loop)), key=lambda i: math.dist(loop[0], loop[i]))

    def rdp(pts):
        if len(pts) < 3:
            return pts
        a, b = pts[0], pts[-1]
        idx, best = 0, -1.0
        for i in range(1, len(pts) - 1):
            d = seg_point_distance(pts[i], a, b)
            if d > best:
                idx, best = i, d
        if best <= tol:
            return [a, b]
        return rdp(pts[:idx + 1])[:-1] + rdp(pts[idx:])

    first = rdp(loop[:far + 1])
    second = rdp(loop[far:] + [loop[0]])
    return first[:-1] + second[:-1]


def clip_segment_to_loops(a, b, loops):
    """Pieces of segment ab inside the region bounded by the loops (even-odd rule)."""
    ts = [0.0, 1.0]
    dx, dy = b[0] - a[0], b[1] - a[1]
    for poly in loops:
        n = len(poly)
        for i in range(n):
            p, q = poly[i], poly[(i + 1) % n]
            ex, ey = q[0] - p[0], q[1] - p[1]
            den = dx * ey - dy * ex
            if abs(den) < 1e-12:
                continue
            t = ((p[0] - a[0]) * ey - (p[1] - a[1]) * ex) / den
            u = ((p[0] - a[0]) * dy - (p[1] - a[1]) * dx) / den
            if 0.0 <= t <= 1.0 and 0.0 <= u <= 1.0:
                ts.append(t)
    ts.sort()
    pieces = []
    for t0, t1 in zip(ts, ts[1:]):
        if t1 - t0 < 1e-9:
            continue
        tm = (t0 + t1) / 2
        m = (a[0] + dx * tm, a[1] + dy * tm)
        if sum(point_in_polygon(m, poly) for poly in loops) % 2 == 1:
            pieces.append(((a[0] + dx * t0, a[1] + dy * t0), (a[0] + dx * t1, a[1] + dy * t1)))
    return pieces
