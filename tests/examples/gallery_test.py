"""The gallery page scripts/gallery.sh writes after the examples run.

  gallery_test.py every_file EXAMPLE_PROGRAMS GALLERY_SCRIPT
      runs every example program, each in an empty folder of its own (so
      that what it wrote is known for certain, and two programs writing one
      file name is caught), gathers their files in one folder as
      scripts/setup.sh does, writes the page and checks it: xmllint has
      nothing to say, every file is linked under its program, every image
      is shown with a title and its true size, nothing else is linked, and
      every file has a title in the table; the contents hold every program
      once, in the group README.md's gallery table gives it, each with a
      thumbnail of one of its images leading to its section; and each
      section links to the program's source (and a docs_* program to its
      page in docs/), a file that exists. Every HTML page an example
      writes is accepted by xmllint, each of its links and image sources is
      a fragment of the page, a data URL or a file in the output folder, its
      image names a map it holds, and each area of a map has a tooltip with
      no template left in it.
  gallery_test.py map_clicks EXAMPLE_PROGRAMS
      the script of every image-map page an example writes, run by node
      over a stand-in for the page: a click on each area shows that area's
      title and the fields of its link in the page's box, as text, and so
      does a click on a link whose fields hold markup and broken escapes.
  gallery_test.py odd_names GALLERY_SCRIPT
      a program and a file whose names hold the characters HTML and links
      treat specially: the page stays well formed and names them exactly.
  gallery_test.py unusual_names GALLERY_SCRIPT
      images whose names hold a space, a newline, bytes that are not UTF-8,
      and & and <, in an output folder named -out: the page is written
      without a complaint, is valid UTF-8 that xmllint accepts, shows every
      image, and every link and image source names a file that exists.
  gallery_test.py groups GALLERY_SCRIPT
      the script copied into a repository of its own with a small README
      table, sources and a docs page: the contents hold the table's groups
      in its order (a program named in two rows, or twice in one, shown once
      in the first; a row whose programs did not run left out), then the
      docs_* programs, then the others; the thumbnail is the image named
      after its program; every section links to its source and docs page by
      the path from out/.
"""

import concurrent.futures
import html.parser
import json
import os
import re
import pathlib
import re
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
    stands under (None above the first: the contents), the contents' groups
    and the ids of the page."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.section = None
        self.in_heading = None  # "h2" or "h3" while its text is read
        self.headings = []
        self.heading_id = None
        self.heading_ids = {}  # id of a program heading -> its text
        self.ids = []
        self.groups = []  # [name, [[href, text, image attributes or None]]]
        self.images = []  # (section, attributes)
        self.links = []  # (section, href, text)
        self.link = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.append(attrs["id"])
        if tag == "h2":
            self.in_heading = "h2"
            self.headings.append("")
            self.heading_id = attrs.get("id")
        elif tag == "h3" and self.section is None:
            self.in_heading = "h3"
            self.groups.append(["", []])
        elif tag == "img":
            self.images.append((self.section, attrs))
            if self.link is not None and self.section is None and self.groups:
                self.groups[-1][1][-1][2] = attrs
        elif tag == "a" and "href" in attrs:
            self.link = [attrs["href"], ""]
            if self.section is None and self.groups:
                self.groups[-1][1].append([attrs["href"], "", None])

    def handle_endtag(self, tag):
        if tag == "h2" and self.in_heading == "h2":
            self.in_heading = None
            self.section = self.headings[-1]
            if self.heading_id is not None:
                self.heading_ids[self.heading_id] = self.section
        elif tag == "h3":
            self.in_heading = None
        elif tag == "a" and self.link is not None:
            self.links.append((self.section, self.link[0], self.link[1]))
            if self.section is None and self.groups:
                self.groups[-1][1][-1][1] = self.link[1]
            self.link = None

    def handle_data(self, data):
        if self.in_heading == "h2":
            self.headings[-1] += data
        elif self.in_heading == "h3":
            self.groups[-1][0] += data
        if self.link is not None:
            self.link[1] += data

    def target(self, href):
        """The id a link within the page leads to, as a browser finds it:
        the fragment as written, else percent-decoded; None when no element
        has it."""
        fragment = href[1:]
        for name in (fragment, urllib.parse.unquote(fragment)):
            if name in self.ids:
                return name
        return None


def readme_groups(readme):
    """The rows of the table under "## Gallery" in README.md: (chart kind,
    the programs it names)."""
    rows = []
    section = False
    for line in readme.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            if section:
                break
            section = line == "## Gallery"
        elif section and line.startswith("|") and not re.fullmatch(r"[|:\- ]+", line):
            kind, names = line[1:].split("|", 1)
            rows.append((kind.strip(), re.findall(r"`([^`]+)`", names)))
    return rows[1:]  # the first row names the columns


DOCS_GROUP = "The text languages (docs/)"


def expected_contents(rows, programs):
    """The groups the contents should hold for these programs (in the order
    they ran) under these README rows: each row's programs in its order, a
    program in its first row only, then the docs_* programs, then the
    others; no empty group."""
    placed = {}
    groups = []
    for kind, names in rows:
        groups.append((kind, []))
        for name in names:
            if name not in placed:
                placed[name] = kind
                if name in programs:
                    groups[-1][1].append(name)
    groups.append((DOCS_GROUP, [p for p in programs
                                if p not in placed and p.startswith("docs_")]))
    groups.append(("Other", [p for p in programs
                             if p not in placed and not p.startswith("docs_")]))
    return [(kind, names) for kind, names in groups if names]


def check_contents(page, out, written, expected):
    """The contents hold the expected groups, every program once, each entry
    leading to its program's section with a thumbnail of one of its images
    (the image scaled down, never up) or, without one, no image; and every
    link within the page lands on an id."""
    for section, href, _ in page.links:
        if href.startswith("#") and page.target(href) is None:
            fail(f"link {href!r} under {section} leads to no id of the page")
    listed = []
    for name, entries in page.groups:
        programs = []
        for href, text, image in entries:
            program = page.heading_ids.get(page.target(href)) if href.startswith("#") else None
            if program is None:
                fail(f"contents entry {href!r} ({text!r}) under {name!r} leads to no program")
                continue
            programs.append(program)
            if program not in text:
                fail(f"contents entry for {program!r} reads {text!r}")
            images = [f for f in written.get(program, [])
                      if f.endswith((".png", ".jpg", ".gif"))]
            if image is None:
                if images:
                    fail(f"contents entry for {program!r} has no thumbnail of {images}")
                continue
            src = os.fsdecode(urllib.parse.unquote_to_bytes(image.get("src", "")))
            if src not in images:
                fail(f"thumbnail {src!r} of {program!r} is not one of its images {images}")
                continue
            if image.get("alt") is None:
                fail(f"thumbnail {src!r} has no alternative text")
            w, h = image_size(out / src)
            try:
                tw, th = int(image["width"]), int(image["height"])
            except (KeyError, ValueError):
                fail(f"thumbnail {src!r} has no size: {image}")
                continue
            # Small but big enough to see, never larger than the image, and
            # of its shape to a pixel.
            if not (0 < tw <= min(w, 200) and 0 < th <= min(h, 150)) or \
                    not (tw >= min(w, 100) or th >= min(h, 60)) or \
                    abs(tw * h - th * w) > max(w, h):
                fail(f"thumbnail of {src!r} ({w} x {h}) shown as {tw} x {th}")
        listed += programs
    for program in written:
        if listed.count(program) != 1:
            fail(f"contents list {program!r} {listed.count(program)} times")
    got = [(name, [page.heading_ids.get(page.target(href)) for href, _, _ in entries])
           for name, entries in page.groups]
    if got != expected:
        fail(f"contents {got}, expected {expected}")


def outside_links(page, section):
    """The links under a program's heading that leave the output folder:
    none of its files, whose links hold no slash."""
    return [href for s, href, _ in page.links
            if s == section and not href.startswith("#") and "/" in href]


def check_sources(page, out, root, programs, complete):
    """Under each program's heading, the links that leave the output folder
    lead, from there, to its source examples/NAME.c or .cpp and, for a
    docs_* program, to its page docs/NAME.md in the repository at root, and
    nowhere else. With complete, each program must have both."""
    for program in programs:
        sources = [root / "examples" / (program + ext) for ext in (".c", ".cpp")]
        wanted = [p for p in sources if p.is_file()][:1]
        if complete and not wanted:
            fail(f"{program} has no source in {root / 'examples'}")
        if program.startswith("docs_"):
            page_md = root / "docs" / (program[len("docs_"):] + ".md")
            if page_md.is_file():
                wanted.append(page_md)
            elif complete:
                fail(f"{program} has no page {page_md}")
        got = [(out / os.fsdecode(urllib.parse.unquote_to_bytes(href))).resolve()
               for href in outside_links(page, program)]
        if got != wanted:
            fail(f"{program} links to {got} from its section, expected {wanted}")


class ExamplePage(html.parser.HTMLParser):
    """What a page an example wrote refers to: its links and sources, its
    maps and the maps its images use, its areas, element ids and scripts."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.targets = []  # (tag, attribute, value)
        self.maps = set()
        self.usemaps = []
        self.areas = []  # attributes
        self.ids = set()
        self.scripts = []
        self.in_script = False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        for name in ("href", "src"):
            if attrs.get(name) is not None:
                self.targets.append((tag, name, attrs[name]))
        if tag == "map":
            self.maps.add(attrs.get("name"))
        if attrs.get("usemap") is not None:
            self.usemaps.append(attrs["usemap"])
        if tag == "area":
            self.areas.append(attrs)
        if attrs.get("id") is not None:
            self.ids.add(attrs["id"])
        if tag == "script":
            self.in_script = True
            self.scripts.append("")

    def handle_endtag(self, tag):
        if tag == "script":
            self.in_script = False

    def handle_data(self, data):
        if self.in_script:
            self.scripts[-1] += data


def read_example_page(path):
    page = ExamplePage()
    page.feed(path.read_text(encoding="utf-8"))
    page.close()
    return page


def check_example_pages(out):
    """The pages in out that the examples wrote (all but the gallery's)."""
    for path in sorted(out.glob("*.html")):
        if path.name == "index.html":
            continue
        lint = subprocess.run(["xmllint", "--html", "--noout", str(path)],
                              capture_output=True, text=True, errors="replace")
        if lint.returncode != 0 or lint.stdout or lint.stderr:
            fail(f"xmllint --html on {path.name}: " + lint.stdout + lint.stderr)
        page = read_example_page(path)
        for tag, attribute, value in page.targets:
            if value.startswith("#") or value.startswith("data:"):
                continue
            parts = urllib.parse.urlsplit(value)
            target = out / urllib.parse.unquote(parts.path)
            if (parts.scheme or parts.netloc or not parts.path or not target.is_file() or
                    target.resolve().parent != out.resolve()):
                fail(f"{path.name}: <{tag} {attribute}={value!r}> names no file in the output "
                     "folder")
        for usemap in page.usemaps:
            if not usemap.startswith("#") or usemap[1:] not in page.maps:
                fail(f"{path.name}: usemap {usemap!r} names no map of the page")
        for area in page.areas:
            title = area.get("title")
            if not title or "{" in title or "{" in urllib.parse.unquote(area.get("href", "")):
                fail(f"{path.name}: area with title {title!r} and link {area.get('href')!r} "
                     "has no tooltip, or a template left in it")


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


def run_examples(programs_dir, tmp):
    """Runs every example program, each in an empty folder of its own, and
    gathers their files in tmp/out. Returns the folder, each program's files
    and each file's program."""
    programs = sorted(p for p in pathlib.Path(programs_dir).resolve().iterdir()
                      if p.is_file() and os.access(p, os.X_OK))
    if not programs:
        fail(f"no example programs in {programs_dir}")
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
    return out, written, owner


def every_file(programs_dir, gallery):
    with tempfile.TemporaryDirectory() as tmp:
        out, written, owner = run_examples(programs_dir, pathlib.Path(tmp))
        check_example_pages(out)
        page, messages = write_page(gallery, out, written)
        if messages:
            fail("gallery.sh reported: " + messages)

        if page.headings != list(written):
            fail(f"program headings {page.headings}, expected {list(written)}")
        links = {(section, urllib.parse.unquote(href)) for section, href, _ in page.links
                 if section is not None and not href.startswith("#") and "/" not in href}
        images = {}
        for section, attrs in page.images:
            if section is not None:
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

        root = pathlib.Path(gallery).resolve().parent.parent
        rows = readme_groups(root / "README.md")
        if not rows:
            fail("README.md has no gallery table")
        for kind, names in rows:
            for name in names:
                if name not in written:
                    fail(f"README.md's gallery table names {name} under {kind!r}, "
                         "which is no example program")
        check_contents(page, out, written, expected_contents(rows, list(written)))
        check_sources(page, out, root, written, complete=True)


# A stand-in for the browser: the page's areas with their links resolved as
# a browser resolves them, its element ids, and a box whose text the script
# sets. Reads {script, ids, areas, clicks} as JSON and writes the box's text
# once the page has loaded and after each click.
CLICK_RUNNER = r"""
const vm = require('vm');
const input = JSON.parse(require('fs').readFileSync(0, 'utf8'));
const base = 'file:///gallery/page.html';
const boxes = {};
for (const id of input.ids) boxes[id] = {textContent: ''};
const areas = input.areas.map(a => ({hash: new URL(a.href, base).hash, title: a.title}));
const listeners = [];
const context = {
  location: {hash: ''},
  document: {
    getElementsByTagName: tag => (tag === 'area' ? areas : []),
    getElementById: id => boxes[id] || null,
  },
  window: {addEventListener: (type, f) => { if (type === 'hashchange') listeners.push(f); }},
};
vm.runInNewContext(input.script, context);
const shown = [Object.values(boxes).map(b => b.textContent).join('')];
for (const href of input.clicks) {
  context.location.hash = new URL(href, base).hash;
  for (const f of listeners) f();
  shown.push(Object.values(boxes).map(b => b.textContent).join(''));
}
console.log(JSON.stringify(shown));
"""


def shown_for(area_title, href):
    """The box's text after a click on a link: the area's title, then each
    field of the link's query decoded."""
    fragment = href.partition("#")[2]
    query = fragment.partition("?")[2] if "?" in fragment else None
    lines = [area_title] if area_title else []
    for pair in query.split("&") if query is not None else []:
        key, eq, value = pair.partition("=")
        lines.append(urllib.parse.unquote(key) + ": " + urllib.parse.unquote(value) if eq
                     else urllib.parse.unquote(pair))
    return "\n".join(lines)


def map_clicks(programs_dir):
    node = shutil.which("node") or shutil.which("nodejs")
    if not node:
        fail("node is not installed")
        return
    # Markup in a field name and value, an escape that is not UTF-8 (shown
    # as written) and a field without a value.
    hostile = ("#x?%3Cb%3E=%26lt%3Bi%3E%22%27&bad=%E0%A4&plain",
               "<b>: &lt;i>\"'\nbad: %E0%A4\nplain")
    with tempfile.TemporaryDirectory() as tmp:
        out, _, _ = run_examples(programs_dir, pathlib.Path(tmp))
        checked = 0
        for path in sorted(out.glob("*.html")):
            page = read_example_page(path)
            linked = [a for a in page.areas if a.get("href")]
            # Pages whose areas are tooltips only (the viewer's) have nothing
            # to show in a box.
            if not linked:
                continue
            checked += 1
            if len(page.scripts) != 1:
                fail(f"{path.name}: {len(page.scripts)} scripts, expected the one of its map")
                continue
            first_title = {}
            for a in linked:
                first_title.setdefault(a["href"], a.get("title", ""))
            clicks = [a["href"] for a in linked] + [hostile[0]]
            run = subprocess.run(
                [node, "-e", CLICK_RUNNER],
                input=json.dumps({"script": page.scripts[0], "ids": sorted(page.ids),
                                  "areas": [{"href": a["href"], "title": a.get("title", "")}
                                            for a in linked],
                                  "clicks": clicks}),
                capture_output=True, text=True)
            if run.returncode != 0:
                fail(f"{path.name}: the script failed: {run.stderr}")
                continue
            shown = json.loads(run.stdout)
            if not shown[0] or "\n" in shown[0]:
                fail(f"{path.name}: before a click the box shows {shown[0]!r}")
            expected = [shown_for(first_title[h], h) for h in clicks[:-1]] + [hostile[1]]
            wrong = [(c, s, e) for c, s, e in zip(clicks, shown[1:], expected) if s != e]
            for click, got, want in wrong[:3]:
                fail(f"{path.name}: a click on {click!r} shows {got!r}, expected {want!r}")
        if not checked:
            fail("no example wrote a page whose image map links anywhere")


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
                  a.get("height")) for s, a in page.images if s is not None]
        if shown != [(name, name, "3", "2")]:
            fail(f"images {shown}, expected {name!r} as source and text, 3 x 2")
        hrefs = [href for _, href, _ in page.links if not href.startswith("#")]
        check_contents(page, out, {program: [name]}, [("Other", [program])])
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
                 for s, a in page.images if s is not None]
        expected = [(name, str(3 + i)) for i, name in enumerate(names)]
        if shown != expected:
            fail(f"images {shown!r}, expected {expected!r}")
        linked = [os.fsdecode(urllib.parse.unquote_to_bytes(href)) for href in hrefs]
        if linked != names:
            fail(f"links {linked!r}, expected {names!r}")
        check_contents(page, out, {"program": names}, [("Other", ["program"])])


def groups(gallery):
    with tempfile.TemporaryDirectory() as tmp:
        repo = pathlib.Path(tmp) / "repo"
        (repo / "scripts").mkdir(parents=True)
        shutil.copy(gallery, repo / "scripts" / "gallery.sh")
        (repo / "README.md").write_text(
            "# A library\n\n## Install\n\n| early | `a_prog` |\n\n"
            "## Gallery\n\nWhich example shows what:\n\n"
            "| chart kind | example |\n|---|---|\n"
            "| lines & <bars> | `b_prog`, `a_prog` |\n"
            "| pies | `pie`, `a_prog`, `pie` |\n"
            "| maps | `unbuilt` |\n"
            "| tall, wide and tiny | `tall`, `wide`, `tiny` |\n\n"
            "## Next\n\n| late | `c_prog` |\n", encoding="utf-8")
        (repo / "examples").mkdir()
        for source in ["a_prog.c", "b_prog.cpp", "c_prog.c", "pie.cpp", "docs_markup.c",
                       "docs_output.c"]:
            (repo / "examples" / source).write_text("int main(void) { return 0; }\n")
        (repo / "docs").mkdir()
        (repo / "docs" / "markup.md").write_text("# Markup\n")
        out = repo / "out"
        out.mkdir()
        sizes = {"a_prog": (600, 400), "b_prog": (1000, 200), "pie": (400, 400),
                 "docs_markup": (640, 480), "docs_output": (90, 60), "tall": (50, 300),
                 "wide": (2000, 100), "tiny": (3, 2)}
        for program, (w, h) in sizes.items():
            (out / (program + ".png")).write_bytes(
                b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR" + struct.pack(">II", w, h) +
                b"\x08\x02\x00\x00\x00")
        (out / "a_slice.png").write_bytes((out / "a_prog.png").read_bytes())
        (out / "report.pdf").write_bytes(b"%PDF-1.4\n")
        order = ["c_prog", "a_prog", "docs_markup", "pie", "docs_output", "zz", "b_prog",
                 "tall", "wide", "tiny"]
        written = {p: [p + ".png"] if p in sizes else [] for p in order}
        written["c_prog"] = ["report.pdf"]
        written["pie"] = ["a_slice.png", "pie.png"]
        # Run from the repository with out/ named as setup.sh names it.
        page, messages = write_page(repo / "scripts" / "gallery.sh", "out", written, cwd=repo)
        unexpected = [m for m in messages.splitlines() if "no title for" not in m]
        if unexpected:
            fail(f"gallery.sh said {unexpected}")
        check_contents(page, out, written, [
            ("lines & <bars>", ["b_prog", "a_prog"]),
            ("pies", ["pie"]),
            ("tall, wide and tiny", ["tall", "wide", "tiny"]),
            (DOCS_GROUP, ["docs_markup", "docs_output"]),
            ("Other", ["c_prog", "zz"]),
        ])
        # The thumbnail is the image named after its program when there is one.
        thumbs = {page.heading_ids.get(page.target(href)): image and image.get("src")
                  for _, entries in page.groups for href, _, image in entries}
        if thumbs.get("pie") != "pie.png":
            fail(f"the thumbnail of pie is {thumbs.get('pie')!r}, expected 'pie.png'")
        check_sources(page, out, repo, order, complete=False)
        for program, hrefs in [("a_prog", ["../examples/a_prog.c"]),
                               ("pie", ["../examples/pie.cpp"]),
                               ("docs_markup", ["../examples/docs_markup.c",
                                                "../docs/markup.md"]),
                               ("docs_output", ["../examples/docs_output.c"]),
                               ("zz", [])]:
            if outside_links(page, program) != hrefs:
                fail(f"{program} links to {outside_links(page, program)}, expected {hrefs}")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "every_file":
        every_file(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "map_clicks":
        map_clicks(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "odd_names":
        odd_names(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "unusual_names":
        unusual_names(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "groups":
        groups(sys.argv[2])
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(1 if failures else 0)
