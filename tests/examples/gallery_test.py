"""The gallery page scripts/gallery.sh writes after the examples run.

  gallery_test.py every_file EXAMPLE_PROGRAMS GALLERY_SCRIPT
      runs every example program, each in an empty folder of its own (so
      that what it wrote is known for certain, and two programs writing one
      file name is caught), gathers their files in one folder as
      scripts/setup.sh does, writes the page and checks it: xmllint has
      nothing to say, every file is linked under its program, every image
      is shown with a title and its true size, nothing else is linked, and
      every file has a title in the table.
  gallery_test.py odd_names GALLERY_SCRIPT
      a program and a file whose names hold the characters HTML and links
      treat specially: the page stays well formed and names them exactly.
  gallery_test.py unusual_names GALLERY_SCRIPT
      images whose names hold a space, a newline, bytes that are not UTF-8,
      and & and <, in an output folder named -out: the page is written
      without a complaint, is valid UTF-8 that xmllint accepts, shows every
      image, and every link and image source names a file that exists.
"""

import concurrent.futures
import html.parser
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import urllib.parse

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def image_size(path):
    """(width, height) of a PNG, GIF or JPEG file, read here without the
    gallery's code; None for other files."""
    data = path.read_bytes()
    if data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR":
        return struct.unpack(">II", data[16:24])
    if data[:6] in (b"GIF87a", b"GIF89a"):
        return struct.unpack("<HH", data[6:10])
    if data[:2] == b"\xff\xd8":
        i = 2
        while i + 9 < len(data) and data[i] == 0xFF:
            marker = data[i + 1]
            if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
                height, width = struct.unpack(">HH", data[i + 5:i + 9])
                return width, height
            i += 2 + struct.unpack(">H", data[i + 2:i + 4])[0]
    return None


class Page(html.parser.HTMLParser):
    """The images and links of the page, each with the program heading it
    stands under."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.section = None
        self.in_heading = False
        self.headings = []
        self.images = []  # (section, attributes)
        self.links = []  # (section, href, text)
        self.link = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "h2":
            self.in_heading = True
            self.headings.append("")
        elif tag == "img":
            self.images.append((self.section, attrs))
        elif tag == "a" and "href" in attrs:
            self.link = [attrs["href"], ""]

    def handle_endtag(self, tag):
        if tag == "h2":
            self.in_heading = False
            self.section = self.headings[-1]
        elif tag == "a" and self.link is not None:
            self.links.append((self.section, self.link[0], self.link[1]))
            self.link = None

    def handle_data(self, data):
        if self.in_heading:
            self.headings[-1] += data
        if self.link is not None:
            self.link[1] += data


def write_page(gallery, out, programs, cwd=None):
    """Writes the manifest of programs (a dict: program -> its file names) in
    the form scripts/setup.sh writes it, runs the gallery script on out (as
    given, relative to cwd when that is set) and returns the parsed page and
    what the script wrote on stderr."""
    manifest = (pathlib.Path(cwd or ".") / out).parent / "manifest"
    manifest.write_bytes(b"".join(
        b"".join(os.fsencode(field) + b"\0" for field in [program] + files + [""])
        for program, files in programs.items()))
    run = subprocess.run(["bash", str(pathlib.Path(gallery).resolve()), str(out),
                          str(manifest.resolve())],
                         capture_output=True, text=True, errors="surrogateescape", cwd=cwd)
    if run.returncode != 0:
        fail(f"gallery.sh exited with {run.returncode}: {run.stderr!r}")
    index = (pathlib.Path(cwd or ".") / out / "index.html").resolve()
    page = Page()
    if not index.is_file():
        fail("gallery.sh wrote no index.html")
        return page, run.stderr
    lint = subprocess.run(["xmllint", "--html", "--noout", str(index)],
                          capture_output=True, text=True, errors="replace")
    if lint.returncode != 0 or lint.stdout or lint.stderr:
        fail("xmllint --html on index.html: " + lint.stdout + lint.stderr)
    data = index.read_bytes()
    try:
        data.decode("utf-8")
    except UnicodeDecodeError as error:
        fail(f"index.html is not valid UTF-8: {error}")
    page.feed(data.decode("utf-8", errors="surrogateescape"))
    page.close()
    return page, run.stderr


def run_example(program, folder):
    folder.mkdir()
    run = subprocess.run([str(program)], cwd=folder, capture_output=True, text=True,
                         timeout=120)
    return program.name, run.returncode, run.stderr


def every_file(programs_dir, gallery):
    programs = sorted(p for p in pathlib.Path(programs_dir).resolve().iterdir()
                      if p.is_file() and os.access(p, os.X_OK))
    if not programs:
        fail(f"no example programs in {programs_dir}")
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        out = tmp / "out"
        out.mkdir()
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            runs = list(pool.map(lambda p: run_example(p, tmp / ("run-" + p.name)), programs))
        written = {}  # program -> its files
        owner = {}  # file -> program
        for name, returncode, stderr in runs:
            if returncode != 0:
                fail(f"example {name} exited with {returncode}: {stderr}")
            files = sorted(f.name for f in (tmp / ("run-" + name)).iterdir())
            for f in files:
                if f in owner:
                    fail(f"{name} and {owner[f]} both write {f}")
                owner[f] = name
                shutil.move(str(tmp / ("run-" + name) / f), str(out / f))
            written[name] = files
        page, messages = write_page(gallery, out, written)
        if messages:
            fail("gallery.sh reported: " + messages)

        if page.headings != list(written):
            fail(f"program headings {page.headings}, expected {list(written)}")
        links = {(section, urllib.parse.unquote(href)) for section, href, _ in page.links
                 if not href.startswith("#")}
        images = {}
        for section, attrs in page.images:
            images[(section, urllib.parse.unquote(attrs.get("src", "")))] = attrs
        for f, name in owner.items():
            if (name, f) not in links:
                fail(f"{f} of {name} is not linked under {name}")
            size = image_size(out / f)
            if f.endswith((".png", ".jpg", ".gif")):
                attrs = images.get((name, f))
                if attrs is None:
                    fail(f"{f} of {name} is not shown under {name}")
                    continue
                if not attrs.get("alt") or attrs["alt"] == f:
                    fail(f"{f} has no title as its alternative text: {attrs.get('alt')!r}")
                shown = (attrs.get("width"), attrs.get("height"))
                if size is None or shown != tuple(map(str, size)):
                    fail(f"{f} is {size}, shown as {attrs.get('width')} x {attrs.get('height')}")
        for section, target in links | set(images):
            if owner.get(target) != section:
                fail(f"{target} is linked under {section} but that program did not write it")


def odd_names(gallery):
    program = "a<b>&\"c'd"
    name = "x&<y>\"'#?%z.png"
    with tempfile.TemporaryDirectory() as tmp:
        out = pathlib.Path(tmp) / "out"
        out.mkdir()
        # The header of a 3 x 2 PNG: all that the page reads of it.
        (out / name).write_bytes(b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR" +
                                 struct.pack(">II", 3, 2) + b"\x08\x02\x00\x00\x00")
        page, messages = write_page(gallery, out, {program: [name]})
        if f"no title for {name}" not in messages:
            fail(f"gallery.sh did not report the file without a title: {messages!r}")
        if page.headings != [program]:
            fail(f"heading {page.headings}, expected {[program]}")
        shown = [(urllib.parse.unquote(a.get("src", "")), a.get("alt"), a.get("width"),
                  a.get("height")) for _, a in page.images]
        if shown != [(name, name, "3", "2")]:
            fail(f"images {shown}, expected {name!r} as source and text, 3 x 2")
        hrefs = [href for _, href, _ in page.links if not href.startswith("#")]
        if len(hrefs) != 1:
            fail(f"links {hrefs}, expected one to the image")
        for href in hrefs:
            if urllib.parse.unquote(href) != name or any(c in href for c in "#?&<>\"' "):
                fail(f"link {href!r} does not lead to {name!r} alone")


def unusual_names(gallery):
    names = ["a b.png", "c\nd.png", os.fsdecode(b"e\xff\xfe\xc3.png"), "f&<g.png"]
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        out = tmp / "-out"
        out.mkdir()
        for i, name in enumerate(names):
            (out / name).write_bytes(b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR" +
                                     struct.pack(">II", 3 + i, 2) + b"\x08\x02\x00\x00\x00")
        # The folder given as "-out" from its parent, as a user would name it.
        page, messages = write_page(gallery, "-out", {"program": names}, cwd=tmp)
        # A file the title table does not know is named on stderr, and nothing
        # else is said.
        expected = "".join(f"zudori: gallery: no title for {name} in scripts/gallery.sh\n"
                           for name in names)
        if messages != expected:
            fail(f"gallery.sh said {messages!r}, expected {expected!r}")
        sources = [a.get("src", "") for _, a in page.images]
        hrefs = [href for _, href, _ in page.links if not href.startswith("#")]
        for target in sources + hrefs:
            path = out / os.fsdecode(urllib.parse.unquote_to_bytes(target))
            if not path.is_file() or path.parent != out:
                fail(f"{target!r} names no file in the output folder")
        shown = [(os.fsdecode(urllib.parse.unquote_to_bytes(a.get("src", ""))), a.get("width"))
                 for _, a in page.images]
        expected = [(name, str(3 + i)) for i, name in enumerate(names)]
        if shown != expected:
            fail(f"images {shown!r}, expected {expected!r}")
        linked = [os.fsdecode(urllib.parse.unquote_to_bytes(href)) for href in hrefs]
        if linked != names:
            fail(f"links {linked!r}, expected {names!r}")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "every_file":
        every_file(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "odd_names":
        odd_names(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "unusual_names":
        unusual_names(sys.argv[2])
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(1 if failures else 0)
