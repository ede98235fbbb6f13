#!/usr/bin/env bash
# Writes OUT/index.html, one page of everything the examples wrote in OUT.
# It opens with a contents block: the programs grouped by chart kind, each
# with a small thumbnail of its first image, linking to its section. Each
# program's section below holds its files under its name, with a link to its
# source: PNG, JPEG and GIF images shown at their own size, SVG, PDF and the
# other files as links, and an image map page (X.html beside X.png) as a link
# under its image.
#
#   bash scripts/gallery.sh OUT MANIFEST
#
# MANIFEST holds, for each program, its name, then the files it wrote in OUT,
# then an empty field, each field ended by a NUL byte, so that a name with a
# space or a newline is read as one name (scripts/setup.sh records it while it
# runs the examples). The titles come from the table below, keyed by file
# name. A file the table does not know is still listed, under its file name,
# and named on stderr, so that a new example's files are not forgotten here;
# the gallery test fails on that message.
#
# The groups are the rows of the table under "## Gallery" in the README of
# the repository this script sits in (chart kind, then the programs in
# backquotes), read here so that the table is kept in one place. A program
# the table does not name still has its place: the docs_* programs, which
# draw the images of the reference pages in docs/, in a group of their own
# with a link to their page, and any other in the group "Other". The sources
# are the repository's examples/NAME.c or .cpp, linked from OUT by a relative
# path.
set -euo pipefail
shopt -u patsub_replacement 2>/dev/null || true
export LC_ALL=C

if [ $# -ne 2 ]; then
  echo "usage: gallery.sh OUT MANIFEST" >&2
  exit 2
fi
out=$1
manifest=$2
root=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)

declare -A title
while IFS='|' read -r file text; do
  [ -n "$file" ] && title[$file]=$text
done <<'TABLE'
accelerated.png|Eleven million points of a random walk through the data accelerator (ten million, then one million more)
areas.png|Stacked, percentage and 3D area layers
bar_chart_clustered.png|Bars side by side: three series over twelve months
bar_chart_stacked.png|Stacked bars with the total above each bar
bar_chart_percent.png|Bars as shares of each month
bar_chart_horizontal.png|Horizontal bars lit along their length
bar_chart_cylinders.png|3D cylinders with their caps
box_whisker.png|Box-whisker chart: delivery times by warehouse
brushes.png|Brushes and effects: lighting, glass, metal, gradients and patterns
chart_page.png|A chart page without a plot: frame, titles, table, text and legend
contour.png|Contour chart of a grid with labelled contour lines
contour_scatter.png|Contour chart of scattered measurements on a stepped scale
curves.png|Spline, step line and the gap to a target filled
date_axis_chart.png|Two years of daily values on a date axis
finance.png|Simulated trading: candlesticks and the closing price on a date axis
first_chart.png|Your first chart: a line with a title
gauge.png|Speedometer: a 270-degree dial with zones and needles
compass.png|Compass: a full-circle dial with a two-coloured needle
heat_map.png|Discrete heat map on a stepped colour scale
heat_map_smooth.png|Discrete heat map on a smooth colour axis
heat_map_direct.png|Discrete heat map with cells in their own colours
image_merge_a.png|A drawn picture written as PNG
image_merge_b.jpg|A drawn picture written as JPEG
merged.png|The pictures loaded back, wrapped, merged, scaled and turned (PNG)
merged.jpg|The merged page as JPEG
merged.gif|The merged page as GIF
merged.wbmp|The merged page as WBMP
library_info.txt|Library version, chart times and resources
line_chart.png|Line chart: two series, a target mark and a summer zone (its text in the default anti-alias mode, which tints glyph edges for a colour screen; the other examples draw grey text)
line_road.png|The shortest road from data to an image: PNG bytes in memory
linear_meter.png|Linear meter: a horizontal tank gauge
thermometer.png|Linear meter: a thermometer with a frost scale
markup_page.png|Rich text markup: sizes, fonts, turned text, right-to-left text and symbols
markup_logo.png|The picture the markup page shows inside its text
multi_chart.png|Two charts on one canvas
fonts.pdf|PDF with its fonts embedded as subsets
fonts.png|The PDF fonts page as an image
line_chart.pdf|The line chart as a one-page PDF
line_chart_pdf.png|The line chart as an image, to compare with its PDF
report.pdf|A three-page PDF report
pie_chart.png|Pie chart with labels around it and one sector exploded
pie_chart_3d.png|3D donut with its labels in two columns
pie_chart_shadow.png|Pie chart in shadow mode
polar_radar.png|Radar chart of two products on six spokes
polar_circular.png|Polar chart of wind readings on a circular grid
polar_arrows.png|Polar arrow field: a vortex
price_chart_candles.png|Candlesticks: sixty trading days
price_chart_hloc.png|HLOC bars: sixty trading days
primitives.kvg|The sheet of drawing primitives as a KVG script
primitives.png|Every drawing primitive and colour kind
primitives_x2.png|The primitive sheet at twice the resolution
pyramid_chart.png|Pyramid chart of a sales pipeline
pyramid_3d.png|Four-sided 3D pyramid, lit, with gaps between its layers
pyramid_cone.png|Cone chart with names on both sides
pyramid_funnel.png|Funnel chart
scatter_chart.png|Scatter chart: height against weight in two groups
surface_chart.png|Surface chart of two hills with contours and a path
surface_scatter.png|Surface of scattered measurements coloured by temperature
surface_wireframe.png|The scattered measurements as a wire frame
line_chart.svg|The line chart as SVG
line_chart.svgz|The line chart as gzip-compressed SVG
line_chart_svg.png|The line chart as an image, to compare with its SVG
primitives.svg|The primitive sheet as SVG
threed_scatter.png|3D scatter chart of two groups of measurements
threed_views.png|One 3D scatter sample in four views of its box
tree_map.png|Tree map of a portfolio, squarified
tree_map_slices.png|The portfolio tree map laid out in slices
trend.png|Trend lines with confidence and prediction bands
vector_field.png|Vector field: the flow around a cylinder
viewer.html|The page a web server writes for an interactive chart
zoom_1.png|Zoom session 1: the whole range
zoom_2.png|Zoom session 2: zoomed in by the mouse wheel
zoom_3.png|Zoom session 3: the chart dragged to earlier days
zoom_4.png|Zoom session 4: the navigator's box dragged
zoom_5.png|Zoom session 5: a selection drawn on the navigator
zoom_6.png|Zoom session 6: the selection made the new view
zoom_7.png|Zoom session 7: a click on the navigator centres the box
docs_templates_bars.png|docs/templates.md: bar values with one decimal over months written mmm yyyy
docs_templates.txt|docs/templates.md: the printouts the page quotes
docs_output.png|docs/output.md: the bar chart whose image map and KVG script the page shows
docs_output.svg|docs/output.md: the same chart as SVG
docs_output.pdf|docs/output.md: the same chart on an A4 PDF page
docs_output.kvg|docs/output.md: the same chart as a KVG script
docs_output.txt|docs/output.md: the printouts the page quotes
docs_markup_runs.png|docs/markup.md: run tags for size, colour, font, sub- and superscript, underline, background and offsets
docs_markup_blocks.png|docs/markup.md: blocks, symbols and a picture in a line, right-to-left text
docs_markup.txt|docs/markup.md: the printouts the page quotes
TABLE

# Text for HTML: valid UTF-8, with the five characters that could end a text
# or an attribute escaped. A file name need not be UTF-8 (its link keeps its
# bytes): each byte that does not belong to a well-formed sequence, or each
# longest start of one cut short, and each control character, is shown as
# U+FFFD.
html() {
  local s=$1 t='' b c i j n need lo hi
  if [[ $s == *[![:print:]]* ]]; then
    n=${#s}
    for ((i = 0; i < n; i += j)); do
      printf -v b '%d' "'${s:i:1}"
      j=1 c=0 need=0 lo=128 hi=191
      if ((b >= 32 && b < 127)); then
        t+=${s:i:1}
        continue
      elif ((b >= 194 && b <= 223)); then
        need=1
      elif ((b >= 224 && b <= 239)); then
        need=2
        ((b == 224)) && lo=160
        ((b == 237)) && hi=159
      elif ((b >= 240 && b <= 244)); then
        need=3
        ((b == 240)) && lo=144
        ((b == 244)) && hi=143
      fi
      for (( ; j <= need && i + j < n; j++)); do
        printf -v c '%d' "'${s:i+j:1}"
        ((c >= lo && c <= hi)) || break
        lo=128 hi=191
      done
      # C2 80 to C2 9F are the C1 controls.
      if ((need > 0 && j > need && (b != 194 || c >= 160))); then
        t+=${s:i:j}
      else
        t+=$'\xef\xbf\xbd'
      fi
    done
    s=$t
  fi
  s=${s//'&'/'&amp;'}
  s=${s//'<'/'&lt;'}
  s=${s//'>'/'&gt;'}
  s=${s//'"'/'&quot;'}
  s=${s//"'"/'&#39;'}
  printf '%s' "$s"
}

# A file name as a relative link: every byte but the unreserved ones
# percent-encoded, so that no name can leave the folder or the attribute.
link() {
  local s=$1 c i
  for ((i = 0; i < ${#s}; i++)); do
    c=${s:i:1}
    case $c in
      [A-Za-z0-9._~-]) printf '%s' "$c" ;;
      *) printf '%%%02X' "'$c" ;;
    esac
  done
}

# "width height" of a PNG, GIF or JPEG file, read from its header; nothing
# when the file is too short or not what its name says.
image_size() {
  od -An -v -tu1 -N65536 -- "$1" | awk -v kind="${1##*.}" '
    { for (i = 1; i <= NF; i++) b[n++] = $i }
    END {
      if (kind == "png" && n >= 24 && b[1] == 80 && b[12] == 73 && b[15] == 82) {
        print (b[16] * 16777216 + b[17] * 65536 + b[18] * 256 + b[19]),
              (b[20] * 16777216 + b[21] * 65536 + b[22] * 256 + b[23])
      } else if (kind == "gif" && n >= 10 && b[0] == 71) {
        print b[6] + b[7] * 256, b[8] + b[9] * 256
      } else if (kind == "jpg" && b[0] == 255 && b[1] == 216) {
        # Walk the segments to the first start of frame (C0..CF but for
        # the tables C4, C8 and CC): height, then width.
        for (i = 2; i + 8 < n && b[i] == 255;) {
          m = b[i + 1]
          if (m == 255) { i++; continue }
          if (m >= 208 && m <= 215) { i += 2; continue }
          if (m >= 192 && m <= 207 && m != 196 && m != 200 && m != 204) {
            print b[i + 7] * 256 + b[i + 8], b[i + 5] * 256 + b[i + 6]
            exit
          }
          i += 2 + b[i + 2] * 256 + b[i + 3]
        }
      }
    }'
}

# The title of a file, or its name when the table has none.
title_of() {
  if [ -n "${title[$1]+set}" ]; then
    printf '%s' "${title[$1]}"
  else
    echo "zudori: gallery: no title for $1 in scripts/gallery.sh" >&2
    printf '%s' "$1"
  fi
}

# A relative path as a link: each part as link() writes it, between slashes.
path_link() {
  local s=$1 part sep=
  while :; do
    part=${s%%/*}
    printf '%s' "$sep"
    link "$part"
    sep=/
    [ "$part" = "$s" ] && break
    s=${s#*/}
  done
}

# "width height" of the thumbnail of a WIDTH x HEIGHT image: the image scaled
# down to fit a box of thumb_width x thumb_height, never scaled up.
thumb_width=180 thumb_height=120
thumb_size() {
  local w=$1 h=$2 tw th
  if ((w <= thumb_width && h <= thumb_height)); then
    tw=$w th=$h
  elif ((w * thumb_height >= h * thumb_width)); then
    tw=$thumb_width th=$(((2 * h * thumb_width + w) / (2 * w)))
  else
    th=$thumb_height tw=$(((2 * w * thumb_height + h) / (2 * h)))
  fi
  echo "$((tw > 0 ? tw : 1)) $((th > 0 ? th : 1))"
}

# The README's gallery table: group g is named kinds[g]; its programs, in
# the table's order, are the listed[i] whose listed_group[i] is g. A program
# the table names twice belongs to its first row, once.
kinds=() listed=() listed_group=()
declare -A group_of=()
if [ -f "$root/README.md" ]; then
  section='' row=0
  while IFS= read -r line || [ -n "$line" ]; do
    case $line in
      '## Gallery') section=1; continue ;;
      '## '*) [ -n "$section" ] && break ;;
    esac
    [ -n "$section" ] || continue
    if [[ $line != '|'* ]]; then
      row=0
      continue
    fi
    # The first row of the table names its columns, the second is its rule.
    ((row += 1))
    ((row > 2)) || continue
    cells=${line#|}
    name=${cells%%|*}
    name=${name#"${name%%[![:space:]]*}"}
    name=${name%"${name##*[![:space:]]}"}
    cells=${cells#*|}
    g=${#kinds[@]}
    kinds+=("$name")
    while [[ $cells =~ \`([^\`]+)\` ]]; do
      name=${BASH_REMATCH[1]}
      cells=${cells#*"\`$name\`"}
      if [ -z "${group_of[$name]+set}" ]; then
        group_of[$name]=$g
        listed+=("$name") listed_group+=("$g")
      fi
    done
  done <"$root/README.md"
fi
docs_kind='The text languages (docs/)'
other_kind='Other'

# The programs in their order, and the files of program k: the names in
# files from first[k], count[k] of them.
programs=() first=() count=() files=()
in_program=
while IFS= read -r -d '' field || [ -n "$field" ]; do
  if [ -n "$in_program" ]; then
    if [ -n "$field" ]; then
      files+=("$field")
      ((count[-1] += 1))
    else
      in_program=
    fi
  elif [ -n "$field" ]; then
    programs+=("$field") first+=(${#files[@]}) count+=(0)
    in_program=1
  fi
done <"$manifest"

# What each program's section and contents entry show: kind[k], the name of
# its group; source[k] and docs[k], its source file and reference page
# relative to the repository, or nothing; thumb[k], the image named after
# it, else its first image, or nothing.
declare -A index_of=() size=()
kind=() source=() docs=() thumb=()
from_out=$(realpath -m --relative-to="$out" -- "$root")
for k in "${!programs[@]}"; do
  program=${programs[k]}
  index_of[$program]=$k
  if [ -n "${group_of[$program]+set}" ]; then
    g=${group_of[$program]}
    kind[k]=${kinds[g]}
  elif [[ $program == docs_* ]]; then
    kind[k]=$docs_kind
  else
    kind[k]=$other_kind
  fi
  source[k]='' docs[k]='' thumb[k]=''
  for f in "examples/$program.c" "examples/$program.cpp"; do
    if [ -f "$root/$f" ]; then
      source[k]=$f
      break
    fi
  done
  if [[ $program == docs_* ]] && [ -f "$root/docs/${program#docs_}.md" ]; then
    docs[k]=docs/${program#docs_}.md
  fi
  for f in "${files[@]:first[k]:count[k]}"; do
    f=${f##*/}
    case $f in
      *.png | *.jpg | *.gif)
        size[$f]=$(image_size "$out/$f" || true)
        [ -n "${thumb[k]}" ] && [ "${f%.*}" != "$program" ] || thumb[k]=$f
        ;;
    esac
  done
done

# The groups of the contents, in their order, each with the programs it
# holds: the table's groups, then the docs programs, then the others.
group_names=() group_members=()
for g in "${!kinds[@]}"; do
  members=
  for i in "${!listed[@]}"; do
    name=${listed[i]}
    if [ "${listed_group[i]}" = "$g" ] && [ -n "${index_of[$name]+set}" ]; then
      members+=" ${index_of[$name]}"
    fi
  done
  [ -z "$members" ] || group_names+=("${kinds[g]}") group_members+=("$members")
done
for extra in "$docs_kind" "$other_kind"; do
  members=
  for k in "${!programs[@]}"; do
    [ -n "${group_of[${programs[k]}]+set}" ] || [ "${kind[k]}" != "$extra" ] ||
      members+=" $k"
  done
  [ -z "$members" ] || group_names+=("$extra") group_members+=("$members")
done

page=$(mktemp -- "$out/.index.XXXXXX")
trap 'rm -f -- "$page"' EXIT
{
  cat <<'HEAD'
<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>zudori examples</title>
<style>
body { font-family: sans-serif; margin: 1em 2em; color: #203040; }
h2 { margin-top: 2em; border-bottom: 1px solid #c0c8d8; }
/* The groups flow side by side, each as wide as its thumbnails: its name
   wraps within them rather than widening it. */
.contents { display: flex; flex-wrap: wrap; gap: 1.2em 2em; align-items: flex-start; }
.group h3 { width: 0; min-width: 100%; margin: 0 0 0.4em; font-size: 0.95em;
  border-bottom: 1px solid #c0c8d8; }
.group h3::first-letter, .about::first-letter { text-transform: uppercase; }
.thumbs { display: flex; flex-wrap: wrap; gap: 0.8em; list-style: none; margin: 0; padding: 0; }
.thumbs a { display: flex; flex-direction: column; align-items: center;
  justify-content: flex-end; width: 184px; height: 145px;
  text-decoration: none; font-family: monospace; font-size: 0.85em; }
.thumbs img, .nothumb { border: 1px solid #e0e4ec; margin-bottom: 0.3em; }
.nothumb { display: flex; align-items: center; justify-content: center;
  width: 120px; height: 80px; background: #f4f6fa; color: #607080; }
.about { color: #607080; }
.files { padding-left: 1.2em; }
.figures { display: flex; flex-wrap: wrap; gap: 1.5em; align-items: flex-end; }
.figure { margin: 0; }
.figure img { max-width: 100%; height: auto; border: 1px solid #e0e4ec; }
.file { color: #607080; font-family: monospace; }
</style>
</head>
<body>
<h1>zudori examples</h1>
<p>Every file the example programs wrote in this folder, under the name of the
program that wrote it, with a link to its source. The contents group the
programs by what they show; select a thumbnail to go to its program, and an
image to see it alone. SVG, PDF and the other files are links.</p>
HEAD
  echo '<div class="contents" id="gallery:contents">'
  for g in "${!group_names[@]}"; do
    printf '<div class="group">\n<h3>%s</h3>\n<ul class="thumbs">\n' "$(html "${group_names[g]}")"
    for k in ${group_members[g]}; do
      program=${programs[k]}
      printf '<li><a href="#%s">' "$(link "$program")"
      f=${thumb[k]} width=
      [ -z "$f" ] || read -r width height <<<"${size[$f]}" || true
      if [ -n "$width" ]; then
        read -r width height < <(thumb_size "$width" "$height")
        printf '<img src="%s" alt="" width="%s" height="%s">' "$(link "$f")" "$width" "$height"
      else
        # No image to show: the kinds of files the program wrote instead.
        declare -A seen=()
        marks=
        for f in "${files[@]:first[k]:count[k]}"; do
          f=${f##*/}
          mark='file'
          [[ $f != *.* ]] || mark=${f##*.}
          mark=${mark^^}
          [ -n "${seen[$mark]+set}" ] || marks+=${marks:+ }$mark
          seen[$mark]=1
        done
        unset seen
        printf '<span class="nothumb">%s</span>' "$(html "${marks:-nothing}")"
      fi
      printf '%s</a></li>\n' "$(html "$program")"
    done
    printf '</ul>\n</div>\n'
  done
  echo '</div>'

  for k in "${!programs[@]}"; do
    program=${programs[k]}
    written=("${files[@]:first[k]:count[k]}")
    declare -A wrote=()
    for f in "${written[@]}"; do wrote[${f##*/}]=1; done
    printf '<h2 id="%s">%s</h2>\n' "$(link "$program")" "$(html "$program")"
    printf '<p class="about">%s' "$(html "${kind[k]}")"
    if [ -n "${source[k]}" ]; then
      printf ' &middot; source <a href="%s">%s</a>' \
        "$(path_link "$from_out/${source[k]}")" "$(html "${source[k]}")"
    fi
    if [ -n "${docs[k]}" ]; then
      printf ' &middot; reference page <a href="%s">%s</a>' \
        "$(path_link "$from_out/${docs[k]}")" "$(html "${docs[k]}")"
    fi
    printf ' &middot; <a href="#gallery:contents">contents</a></p>\n'
    shown=() linked=()
    for f in "${written[@]}"; do
      f=${f##*/}
      case $f in
        index.html) ;;
        *.png | *.jpg | *.gif) shown+=("$f") ;;
        *.html) [ -n "${wrote[${f%.html}.png]+set}" ] || linked+=("$f") ;;
        *) linked+=("$f") ;;
      esac
    done
    if [ ${#shown[@]} -gt 0 ]; then
      echo '<div class="figures">'
      for f in "${shown[@]}"; do
        text=$(title_of "$f")
        width=
        read -r width height <<<"${size[$f]}" || true
        attrs=
        [ -n "$width" ] && attrs=" width=\"$width\" height=\"$height\""
        printf '<div class="figure"><a href="%s"><img src="%s" alt="%s"%s loading="lazy"></a>\n' \
          "$(link "$f")" "$(link "$f")" "$(html "$text")" "$attrs"
        printf '<p>%s<br><span class="file">%s</span>' "$(html "$text")" "$(html "$f")"
        if [ -n "${wrote[${f%.*}.html]+set}" ]; then
          printf ' &middot; <a href="%s">with its image map</a>' "$(link "${f%.*}.html")"
        fi
        printf '</p></div>\n'
      done
      echo '</div>'
    fi
    if [ ${#linked[@]} -gt 0 ]; then
      echo '<ul class="files">'
      for f in "${linked[@]}"; do
        printf '<li><a href="%s">%s</a> <span class="file">%s</span></li>\n' \
          "$(link "$f")" "$(html "$(title_of "$f")")" "$(html "$f")"
      done
      echo '</ul>'
    fi
  done
  echo '</body>'
  echo '</html>'
} >"$page"
chmod 644 -- "$page"
mv -f -- "$page" "$out/index.html"
trap - EXIT
