import sys
from base import load_base
from glass import build_glass
from checks import problems
import first
from writer import write_all
base, _ = load_base()
W = {
 'glass': dict(counts=(196,176), bounds=[(-0.5193,0.5193),(-0.4463,0.4463),(-0.3124,0.3124)], coincide=18),
 'face_front': dict(counts=(228,252), bounds=[(-0.5193,0.0688),(-0.1167,0.4219),(0.0362,0.2624)], coincide=0),
 'face_back': dict(counts=(220,333), bounds=[(-0.5193,0.0688),(-0.1167,0.4219),(0.0362,0.2626)], coincide=0),
 'inhull': dict(counts=(153,202), bounds=[(-0.5193,0.5118),(-0.4463,0.3508),(-0.1066,0.3124)], coincide=12),
 'outhull': dict(counts=(183,222), bounds=[(-0.5193,0.5118),(-0.4463,0.3508),(-0.2005,0.3124)], coincide=14),
}
def inner(w):
    return [(lo + 3e-5, hi - 3e-5) for lo, hi in w['bounds']]
g = build_glass()
gl_anchor = [25, 5, 3, 18, 14, 4, 17, 30, 19, 15, 16, 13, 32, 21, 22, 20, 26, 38]
first.snap(g, base, gl_anchor)
fb = first.face_back(); first.fit(fb, inner(W['face_back']))
last = fb.faces[-1]
first.relabel(fb, {last[0]: 219, last[1]: 175, last[2]: 174})
fb.faces = fb.faces  # last stays last
ff = first.face_front(); first.fit(ff, inner(W['face_front']))
ih = first.hull('inhull', (7, 13), (15, 16), -0.3); first.fit(ih, inner(W['inhull']))
el_in = [14, 29, 0, 1, 2, 3, 7, 8, 24, 39, 45, 52]
first.snap(ih, base, el_in)
oh = first.hull('outhull', (7, 11), (26, 27), -0.6); first.fit(oh, inner(W['outhull']))
el_out = [4, 14, 28, 0, 1, 2, 3, 7, 8, 24, 39, 45, 52, 18]
mv = first.snap(oh, base, el_out)
first.relabel(oh, {mv[4][0]: 182})
meshes = {'glass': g, 'face_front': ff, 'face_back': fb, 'inhull': ih, 'outhull': oh}
bad = False
for n, m in meshes.items():
    p = problems(m, W[n], base)
    print(n, p[:5]); bad |= bool(p)
print(g.verts[0], g.faces[0], fb.faces[332], oh.verts[182] == base[4])
print(write_all(meshes))
