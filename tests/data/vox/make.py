#!/usr/bin/env python3
"""Writes the project's own .vox test files into this folder (run it again to remake them).

Each file is built here byte by byte, so nothing in it comes from anyone else's model.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(cid, content=b"", children=b""):
    return cid + struct.pack("<II", len(content), len(children)) + content + children


def vox(children):
    return b"VOX " + struct.pack("<i", 150) + chunk(b"MAIN", b"", children)


def size(x, y, z):
    return chunk(b"SIZE", struct.pack("<iii", x, y, z))


def xyzi(cells):
    return chunk(b"XYZI", struct.pack("<I", len(cells)) + b"".join(bytes(c) for c in cells))


def palette():
    return chunk(b"RGBA", b"".join(bytes((i, 255 - i, i // 2, 255)) for i in range(256)))


def box(x, y, z, colour):
    return [(i, j, k, colour) for k in range(z) for j in range(y) for i in range(x)]


def save(name, data):
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(data)


# Four models of different sizes behind a PACK chunk, with a palette: the multi-model file.
four = [((2, 3, 4), box(2, 3, 4, 1)), ((5, 1, 1), box(5, 1, 1, 2)),
        ((1, 1, 1), [(0, 0, 0, 3)]), ((6, 4, 3), box(6, 4, 3, 4)[::2])]
models = b"".join(size(*s) + xyzi(c) for s, c in four)
save("pack-four.vox", vox(chunk(b"PACK", struct.pack("<i", 4)) + models + palette()))

# The same file cut off in the middle of its second model.
whole = vox(chunk(b"PACK", struct.pack("<i", 4)) + models + palette())
save("cut-short.vox", whole[:100])

# Five empty 256^3 models: a few hundred bytes declaring 84 million cells, over the reader's
# budget of four such models.
save("cells-over-budget.vox", vox(b"".join(size(256, 256, 256) + xyzi([]) for _ in range(5))))

# A MAIN chunk claiming 3 GB of children in a file of a few dozen bytes.
claim = b"VOX " + struct.pack("<i", 150) + b"MAIN" + struct.pack("<II", 0, 3 << 30)
save("main-claims-more.vox", claim + size(2, 2, 2) + xyzi([(0, 0, 0, 1)]))

# Text that is not a model.
save("not-a-model.txt", b"This is a text file, not a model.\n")
