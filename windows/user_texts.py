#!/usr/bin/env python3
"""Writes the two Japanese texts of the release as Notepad reads them: UTF-8
with a byte-order mark (Notepad before Windows 10 takes a file without one
for the ANSI code page, Shift-JIS) and CR LF line ends (the Notepad of
Windows 7 and 8 shows a lone LF as nothing).

  user_texts.py readme SOURCE CHANGES --url=URL OUTPUT
      the users' readme, with the history of changes (CHANGES) and where to
      ask (URL, or where the source code is when URL is empty) after it
  user_texts.py notepad SOURCE OUTPUT
      a text as it stands (LICENSE, CHANGES), for Notepad
  user_texts.py reference SOURCE OUTPUT
      the reference of the source formats, from Markdown to plain text:
      headings underlined, tables as columns (one item per line where the
      columns would be wider than 78), no markup left

Imported by the release check, which compares the zip's texts with
readme_text() and plain_text().
"""
import re
import sys
import unicodedata

WIDTH = 78  # columns of a line that Notepad shows whole in its usual window
GAP = 3  # columns between two table columns


def columns(text):
    """Columns |text| takes in a Japanese fixed-width font: two for a wide
    character and for one of ambiguous width (→, ±, ○), one otherwise."""
    return sum(2 if unicodedata.east_asian_width(c) in "WFA" else 1 for c in text)


def pad(text, width):
    return text + " " * (width - columns(text))


# A code span stays as it stands when it is a word (a name, a key, a number);
# anything else (a sign, a piece with spaces) is quoted with 「」, so that
# "`#`" or "` = `" still reads as the characters meant.
WORD = re.compile(r"[A-Za-z0-9_][A-Za-z0-9_.+^%&()\\*-]*|[A-Za-z0-9_.+^%&()\\*-]*[A-Za-z0-9_]")


def inline(text):
    """The Markdown of one line without its markup: code spans, strong and
    emphasis, links and backslash escapes."""
    out = []
    at = 0
    for match in re.finditer(r"(`+)(.+?)\1", text):
        out.append(plain_inline(text[at:match.start()]))
        code = match.group(2)
        if code.startswith(" ") and code.endswith(" ") and code.strip():
            code = code[1:-1]
        out.append(code if WORD.fullmatch(code) else "「" + code + "」")
        at = match.end()
    out.append(plain_inline(text[at:]))
    # No space between a quoted piece and the Japanese text around it.
    text = "".join(out)
    text = re.sub(r"(?<=[^\x00-\x7f]) (「[^」]*」)", r"\1", text)
    return re.sub(r"(「[^」]*」) (?=[^\x00-\x7f])", r"\1", text)


def plain_inline(text):
    text = re.sub(r"\[([^\]]*)\]\(([^)\s]*)\)", r"\1 (\2)", text)
    text = re.sub(r"\*\*(.+?)\*\*|__(.+?)__", lambda m: m.group(1) or m.group(2), text)
    text = re.sub(r"(?<![\w*])\*(?!\s)(.+?)(?<!\s)\*(?![\w*])", r"\1", text)
    return re.sub(r"\\([\\`*_{}\[\]()#+\-.!|<>])", r"\1", text)


def table_cells(line):
    line = line.strip()
    if line.startswith("|"):
        line = line[1:]
    if line.endswith("|") and not line.endswith("\\|"):
        line = line[:-1]
    return [inline(cell.strip().replace("\\|", "|")) for cell in re.split(r"(?<!\\)\|", line)]


def table(lines, indent):
    """A Markdown table (header, rule, rows) as aligned columns. Where all of
    them would be wider than WIDTH, as many leading columns as fit stay
    columns and each further cell goes on a line of its own under them,
    after its column's heading."""
    rows = [table_cells(line) for line in lines if not re.fullmatch(r"\s*\|?[\s:|-]+\|?\s*", line)]
    count = max(len(row) for row in rows)
    rows = [row + [""] * (count - len(row)) for row in rows]
    widths = [max(columns(row[i]) for row in rows) for i in range(count)]
    kept = count
    while kept > 1 and indent + sum(widths[:kept]) + GAP * (kept - 1) > WIDTH:
        kept -= 1
    lead = " " * indent
    # Under the second column when the first is narrow (a number), else
    # indented a little, so that the further cells keep the width they need.
    under = lead + " " * (widths[0] + GAP if kept > 1 and widths[0] + GAP <= 16 else 4)
    out = []
    for n, row in enumerate(rows):
        if n > 0 and kept < count:
            out.append("")
        cells = [pad(cell, widths[i]) for i, cell in enumerate(row[:kept])]
        out.append((lead + (" " * GAP).join(cells)).rstrip())
        if n == 0:
            # A lone column is underlined as far as its heading goes, as a
            # heading is: the cells below it are paragraphs of their own.
            rules = widths[:kept] if kept > 1 else [columns(row[0])]
            out.append(lead + (" " * GAP).join("-" * w for w in rules))
            continue
        for name, cell in zip(rows[0][kept:], row[kept:]):
            out.append((under + name + ": " + cell).rstrip())
    return out


def underline(text, char):
    return [text, char * columns(text)]


def plain_text(markdown):
    """The plain text of the Markdown |markdown| (the kinds docs/sources.md
    uses: ATX headings, paragraphs, lists, tables, fenced blocks)."""
    lines = markdown.replace("\r\n", "\n").split("\n")
    out = []
    i = 0
    while i < len(lines):
        line = lines[i]
        fence = re.match(r"(\s*)(```+|~~~+)", line)
        if fence:
            i += 1
            while i < len(lines) and not lines[i].lstrip().startswith(fence.group(2)):
                body = lines[i][len(fence.group(1)):] if lines[i].startswith(fence.group(1)) else lines[i]
                out.append(("    " + body).rstrip())
                i += 1
            i += 1
            continue
        if re.match(r"\s*\|", line):
            block = []
            while i < len(lines) and re.match(r"\s*\|", lines[i]):
                block.append(lines[i])
                i += 1
            out.extend(table(block, len(line) - len(line.lstrip())))
            continue
        heading = re.match(r"(#{1,6})\s+(.*?)\s*#*\s*$", line)
        if heading:
            out.extend(underline(inline(heading.group(2)), "=" if len(heading.group(1)) == 1 else "-"))
            i += 1
            continue
        item = re.match(r"(\s*)(?:[-*+]|(\d+)[.)])\s+(.*)", line)
        if item:
            marker = "・" if item.group(2) is None else item.group(2) + ". "
            out.append((item.group(1) + marker + inline(item.group(3))).rstrip())
            i += 1
            continue
        out.append(inline(line).rstrip())
        i += 1
    text = "\n".join(out).strip("\n") + "\n"
    return re.sub(r"\n{3,}", "\n\n\n", text)


def changes_text(changes):
    """CHANGES as the readme's history: each release's heading line and its
    items as they stand, the newest first as the file keeps them."""
    return changes.replace("\r\n", "\n").strip("\n") + "\n"


def contact_text(url):
    if url:
        return ("不具合の報告、質問、要望は、nuv-tools のページで受け付けています。\n\n"
                "  " + url + "\n\n"
                "ソース コードも同じページにあります。\n")
    return ("nuv-tools のソース コード (C++) は、この zip を配布しているところで\n"
            "いっしょに公開されています。不具合の報告、質問、要望は、そのページの\n"
            "案内に従って送ってください。\n")


def section(number, title):
    heading = "%d. %s" % (number, title)
    return "\n\n" + "\n".join(underline(heading, "-")) + "\n\n"


def readme_text(readme, changes, url):
    """The users' readme followed by its history of changes and where to ask,
    numbered after its last section."""
    readme = readme.replace("\r\n", "\n").rstrip("\n") + "\n"
    numbers = [int(n) for n in re.findall(r"^(\d+)\. .*\n-+$", readme, re.M)]
    last = max(numbers) if numbers else 0
    return (readme + section(last + 1, "更新履歴") + changes_text(changes) +
            section(last + 2, "問い合わせ") + contact_text(url))


def notepad(text):
    return b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def write(path, text):
    with open(path, "wb") as f:
        f.write(notepad(text))


def main(argv):
    if len(argv) == 6 and argv[1] == "readme" and argv[4].startswith("--url="):
        write(argv[5], readme_text(read(argv[2]), read(argv[3]), argv[4][len("--url="):]))
    elif len(argv) == 4 and argv[1] == "notepad":
        write(argv[3], read(argv[2]))
    elif len(argv) == 4 and argv[1] == "reference":
        write(argv[3], plain_text(read(argv[2])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
