"""Small kit for the game's pictures: SVG drawing, rasterising and atlas pages.

Pictures are authored as SVG (editable in any vector editor) and rasterised with librsvg's
`rsvg-convert`; nothing here draws pixels itself. An atlas page is one SVG that places
every part at its packed spot, rasterised once.

    from artkit import Svg, render, pack_atlas
    s = Svg(120, 80)
    s.rect(6, 6, 108, 68, rx=18, fill=palette.ORANGE[0])
    render(s, "res/ui/btn.png")

Run from anywhere; paths given to render/pack_atlas are taken as they are.
"""
import json
import os
import shutil
import subprocess
import tempfile

import palette

RSVG = shutil.which("rsvg-convert")


def _attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append('%s="%s"' % (k.rstrip("_").replace("_", "-"), v))
    return " ".join(out)


class Svg:
    """An SVG picture of width x height pixels, y down as in SVG, built shape by shape.

    Shapes take SVG attributes as keywords (stroke_width -> stroke-width). Outlined
    shapes default to the palette's ink and outline width.
    """

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.defs = []
        self.body = []

    # Raw access, for anything the helpers below don't cover.
    def add(self, element):
        self.body.append(element)
        return self

    def define(self, element):
        self.defs.append(element)
        return self

    def group(self, transform=None, **kw):
        """Opens a group; close it with end()."""
        self.body.append("<g %s>" % _attrs(dict(transform=transform, **kw)))
        return self

    def end(self):
        self.body.append("</g>")
        return self

    def _ink(self, kw):
        kw.setdefault("stroke", palette.INK)
        kw.setdefault("stroke_width", palette.OUTLINE)
        kw.setdefault("stroke_linejoin", "round")
        kw.setdefault("stroke_linecap", "round")
        return kw

    def rect(self, x, y, w, h, rx=0, outline=True, **kw):
        if outline:
            self._ink(kw)
        return self.add('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" %s/>' % (x, y, w, h, rx, _attrs(kw)))

    def circle(self, cx, cy, r, outline=True, **kw):
        if outline:
            self._ink(kw)
        return self.add('<circle cx="%g" cy="%g" r="%g" %s/>' % (cx, cy, r, _attrs(kw)))

    def ellipse(self, cx, cy, rx, ry, outline=True, **kw):
        if outline:
            self._ink(kw)
        return self.add('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" %s/>' % (cx, cy, rx, ry, _attrs(kw)))

    def path(self, d, outline=True, **kw):
        if outline:
            self._ink(kw)
        return self.add('<path d="%s" %s/>' % (d, _attrs(kw)))

    def polygon(self, points, outline=True, **kw):
        if outline:
            self._ink(kw)
        pts = " ".join("%g,%g" % p for p in points)
        return self.add('<polygon points="%s" %s/>' % (pts, _attrs(kw)))

    def line(self, x1, y1, x2, y2, **kw):
        self._ink(kw)
        return self.add('<line x1="%g" y1="%g" x2="%g" y2="%g" %s/>' % (x1, y1, x2, y2, _attrs(kw)))

    def linear_gradient(self, gid, stops, x1=0, y1=0, x2=0, y2=1):
        """stops: [(offset 0..1, colour)]. Use as fill="url(#gid)"."""
        s = "".join('<stop offset="%g" stop-color="%s"/>' % st for st in stops)
        return self.define('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g">%s</linearGradient>'
                           % (gid, x1, y1, x2, y2, s))

    def inner(self):
        """The picture's content without the outer <svg> element (for atlas pages)."""
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return defs + "".join(self.body)

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>'
                % (self.width, self.height, self.width, self.height, self.inner()))


def _rasterise(svg_text, png_path):
    if RSVG is None:
        raise SystemExit("rsvg-convert not found: install Debian's librsvg2-bin (tools/README.md)")
    os.makedirs(os.path.dirname(os.path.abspath(png_path)), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg_text)
        tmp = f.name
    try:
        subprocess.run([RSVG, "-f", "png", "-o", png_path, tmp], check=True)
    finally:
        os.unlink(tmp)


def render(svg, png_path, svg_path=None):
    """Rasterises one picture at its own size; optionally keeps its SVG source beside."""
    text = svg.text()
    if svg_path:
        os.makedirs(os.path.dirname(os.path.abspath(svg_path)), exist_ok=True)
        with open(svg_path, "w") as f:
            f.write(text)
    _rasterise(text, png_path)


def pack_atlas(parts, atlas_path, image_base, page_size=1024, padding=2, group=None):
    """Packs named pictures into atlas pages and writes the atlas file and its pages.

    parts: {region name: Svg}. Pages are named image_base + ".png", image_base + "2.png", ...
    beside the atlas file; regions are placed on shelves, tallest first, with `padding`
    clear pixels around each (drawing filters across region edges). `group` (region name ->
    key) keeps pictures drawn together on pages of their own, so a frame that shows one
    group decodes only its pages. A page is as tall as its content, rounded up to a power
    of two (texture coordinates stay exact). Returns the atlas dict.
    """
    group = group or (lambda name: "")
    items = sorted(parts.items(), key=lambda kv: (group(kv[0]), -kv[1].height, -kv[1].width, kv[0]))
    pages = []  # each: {"group": key, "placed": [(name, svg, x, y)], "shelves": [[y, h, x_end]]}

    def place(page, w, h):
        for shelf in page["shelves"]:
            y, sh, xe = shelf
            if h <= sh and xe + w + padding <= page_size:
                shelf[2] = xe + w + padding
                return xe, y
        top = sum(s[1] + padding for s in page["shelves"]) + padding
        if top + h + padding > page_size or w + 2 * padding > page_size:
            return None
        page["shelves"].append([top, h, padding + w + padding])
        return padding, top

    for name, svg in items:
        w, h = int(round(svg.width)), int(round(svg.height))
        if w + 2 * padding > page_size or h + 2 * padding > page_size:
            raise SystemExit("%s: %dx%d does not fit a %d page" % (name, w, h, page_size))
        key = group(name)
        for page in pages:
            spot = page["group"] == key and place(page, w, h)
            if spot:
                break
        else:
            page = {"group": key, "placed": [], "shelves": []}
            pages.append(page)
            spot = place(page, w, h)
        page["placed"].append((name, svg, spot[0], spot[1]))

    folder = os.path.dirname(os.path.abspath(atlas_path))
    atlas = {"pages": []}
    for i, page in enumerate(pages):
        image = image_base + (".png" if i == 0 else "%d.png" % (i + 1))
        # Whole pixels, as placed: a fractional picture height must not double the page.
        used_h = max(y + int(round(s.height)) for _, s, _, y in page["placed"]) + padding
        height = 1
        while height < used_h:
            height *= 2
        body = []
        regions = {}
        for name, svg, x, y in page["placed"]:
            body.append('<svg x="%d" y="%d" width="%d" height="%d" viewBox="0 0 %g %g" overflow="hidden">%s</svg>'
                        % (x, y, svg.width, svg.height, svg.width, svg.height, svg.inner()))
            regions[name] = [x, y, int(round(svg.width)), int(round(svg.height))]
        text = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>'
                % (page_size, height, "".join(body)))
        _rasterise(text, os.path.join(folder, image))
        atlas["pages"].append({"image": image, "width": page_size, "height": height,
                               "regions": dict(sorted(regions.items()))})
    with open(atlas_path, "w") as f:
        json.dump(atlas, f, indent=1, sort_keys=False)
        f.write("\n")
    return atlas
