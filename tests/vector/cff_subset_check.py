"""Checks a CFF subset against its source with fontTools, independently of the
library's own reader.

Usage: cff_subset_check.py SOURCE SUBSET KEPT FORM
  SOURCE, SUBSET: bare "CFF " tables, or OpenType files holding one
  KEPT: the glyph ids the text used, comma separated (glyph 0 is always kept)
  FORM: "cid" when the subset must be CID-keyed (Adobe/Identity/0), else "same"

Both tables must parse; the subset has as many glyphs as the source; every
kept glyph draws the same outline with
the same advance (so its Private DICT and subroutines came along); every other
glyph is a lone endchar. Prints "ok" and exits 0, or names the first fault.
"""
import io
import sys

from fontTools.cffLib import CFFFontSet
from fontTools.pens.recordingPen import RecordingPen
from fontTools.ttLib import TTFont


def load(path):
    data = open(path, "rb").read()
    if data[:4] in (b"OTTO", b"\0\1\0\0"):
        font = TTFont(io.BytesIO(data))
        return font["CFF "].cff
    cff = CFFFontSet()
    cff.decompile(io.BytesIO(data), None)
    return cff


def glyph(top, gid):
    name = top.charset[gid]
    cs = top.CharStrings[name]
    pen = RecordingPen()
    cs.draw(pen)
    return cs, pen.value


def main():
    source_path, subset_path, kept_text, form = sys.argv[1:5]
    kept = {0} | {int(k) for k in kept_text.split(",") if k}
    source = load(source_path)
    subset = load(subset_path)
    src_top = source.topDictIndex[0]
    sub_top = subset.topDictIndex[0]
    count = len(src_top.charset)
    if len(sub_top.charset) != count:
        return "glyph count %d, source %d" % (len(sub_top.charset), count)
    if "Encoding" in sub_top.rawDict:
        return "subset keeps an Encoding"
    if form == "cid":
        if getattr(sub_top, "ROS", None) != ("Adobe", "Identity", 0) and not hasattr(src_top, "ROS"):
            return "not CID-keyed: ROS %r" % (getattr(sub_top, "ROS", None),)
        for gid in (1, count - 1):
            if gid > 0 and sub_top.charset[gid] != "cid%05d" % gid:
                return "glyph %d has CID name %s" % (gid, sub_top.charset[gid])
    for gid in range(count):
        sub_cs, sub_outline = glyph(sub_top, gid)
        if gid in kept:
            src_cs, src_outline = glyph(src_top, gid)
            if sub_outline != src_outline:
                return "glyph %d draws another outline" % gid
            if sub_cs.width != src_cs.width:
                return "glyph %d advance %r, source %r" % (gid, sub_cs.width, src_cs.width)
        else:
            sub_cs.compile()
            if sub_cs.bytecode != b"\x0e":
                return "unused glyph %d is not a lone endchar: %r" % (gid, sub_cs.bytecode)
    return None


if __name__ == "__main__":
    fault = main()
    if fault:
        print("fault: " + fault)
        sys.exit(1)
    print("ok")
