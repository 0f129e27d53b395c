#!/usr/bin/env python3
"""windows/user_texts.py: the plain-text reference made of docs/sources.md
holds no Markdown and every command name once in its list, its tables are
columns or, too wide, one item per line; the readme gains its history and
where to ask. Usage: test_user_texts.py SOURCE_DIR"""
import os
import re
import sys
import unittest

SOURCE_DIR = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else os.getcwd()
sys.path.insert(0, os.path.join(SOURCE_DIR, "windows"))
import user_texts  # noqa: E402


def read(path):
    with open(os.path.join(SOURCE_DIR, path), encoding="utf-8") as f:
        return f.read()


def command_names():
    """The names of prep/command_table.cpp's table, in ID order."""
    text = read("prep/command_table.cpp")
    table = text[text.index("CommandTable[kCommandCount] = {"):]
    table = table[:table.index("};")]
    return re.findall(r'"(CMD_[A-Z0-9_]+)"', table)


# Markdown that Notepad would show as it stands, by line.
MARKDOWN = [
    (r"`", "a backquote"),
    (r"\*\*|__", "strong emphasis"),
    (r"^#", "an ATX heading"),
    (r"^\s*\|", "a table row"),
    (r"\|\s*-{3,}|-{3,}\s*\|", "a table rule"),
    (r"^\s*[-*+] ", "a list marker"),
    (r"\[[^\]]*\]\([^)]*\)", "a link"),
    (r"^\s*> ", "a quote"),
    (r"<br>|&nbsp;|&lt;", "HTML"),
]


class Reference(unittest.TestCase):
    def setUp(self):
        self.text = user_texts.plain_text(read("docs/sources.md"))
        self.lines = self.text.split("\n")

    def test_holds_no_markdown(self):
        for n, line in enumerate(self.lines, 1):
            for pattern, what in MARKDOWN:
                self.assertIsNone(re.search(pattern, line), "line %d holds %s: %s" % (n, what, line))

    def test_lists_every_command_name_once(self):
        names = command_names()
        self.assertEqual(len(names), 37)
        # The list: a line of the ID, then the name.
        listed = re.findall(r"^(\d+) +(CMD_[A-Z0-9_]+)$", self.text, re.M)
        self.assertEqual([name for _, name in listed], names)
        for name in names:
            self.assertEqual(len(re.findall(r"^\d+ +%s$" % name, self.text, re.M)), 1, name)

    def test_headings_are_underlined_to_their_width(self):
        headings = 0
        for above, line in zip(self.lines, self.lines[1:]):
            if line and set(line) <= {"=", "-"} and len(line) >= 3 and above:
                self.assertEqual(len(line), user_texts.columns(above), above)
                headings += 1
        self.assertGreaterEqual(headings, 6)

    def test_the_same_source_gives_the_same_bytes(self):
        self.assertEqual(user_texts.notepad(self.text),
                         user_texts.notepad(user_texts.plain_text(read("docs/sources.md"))))


class Tables(unittest.TestCase):
    def test_a_narrow_table_is_aligned_columns(self):
        text = user_texts.plain_text("| 名前 | 値 |\n|---|---|\n| `CTRL` | 修飾キー |\n| ALT | `%` |\n")
        self.assertEqual(text, "名前   値\n"
                               "----   --------\n"
                               "CTRL   修飾キー\n"
                               "ALT    「%」\n")

    def test_a_table_wider_than_78_columns_puts_each_further_item_on_a_line(self):
        wide = "説明" * 40
        text = user_texts.plain_text("| 番号 | 名前 | 説明 |\n|---|---|---|\n| 1 | `CMD_A` | %s |\n"
                                     "| 2 | CMD_BB | 短い |\n" % wide)
        self.assertEqual(text, "番号   名前\n"
                               "----   ------\n"
                               "\n"
                               "1      CMD_A\n"
                               "       説明: " + wide + "\n"
                               "\n"
                               "2      CMD_BB\n"
                               "       説明: 短い\n")

    def test_markup_of_the_kinds_sources_md_uses(self):
        cases = [
            ("# 題", "題\n==\n"),
            ("## 2. 名前", "2. 名前\n-------\n"),
            ("- **太字** と `CMD_GO`", "・太字 と CMD_GO\n"),
            ("  - 行頭が `#` の行", "  ・行頭が「#」の行\n"),
            ("見本の [例](https://example.com/) です", "見本の 例 (https://example.com/) です\n"),
            ("```\nA = B\n  - C\n```", "    A = B\n      - C\n"),
            ("1. 一つ目", "1. 一つ目\n"),
        ]
        for markdown, want in cases:
            with self.subTest(markdown=markdown):
                self.assertEqual(user_texts.plain_text(markdown), want)


class Readme(unittest.TestCase):
    def test_gains_the_history_and_where_to_ask_after_its_last_section(self):
        readme = read("docs/はじめにお読みください.txt")
        changes = read("CHANGES")
        for url, said in (("https://example.org/nuv-tools", "https://example.org/nuv-tools"),
                          ("", "ソース コード")):
            with self.subTest(url=url):
                text = user_texts.readme_text(readme, changes, url)
                self.assertTrue(text.startswith(readme.rstrip("\n") + "\n"))
                numbers = [int(n) for n in re.findall(r"^(\d+)\. .*\n-+$", text, re.M)]
                self.assertEqual(numbers, list(range(1, len(numbers) + 1)))
                history = text.index("%d. 更新履歴\n" % (numbers[-1] - 1))
                contact = text.index("%d. 問い合わせ\n" % numbers[-1])
                self.assertIn(changes.strip("\n"), text[history:contact])
                self.assertIn(said, text[contact:])
        self.assertNotIn("https://", user_texts.contact_text(""))

    def test_readme_names_licence_and_disclaimer(self):
        readme = read("docs/はじめにお読みください.txt")
        licence = read("LICENSE")
        self.assertIn(re.search(r"^Copyright .*$", licence, re.M).group(0), readme)
        self.assertIn("MIT", licence)
        for heading in ("著作権と配布条件", "免責事項"):
            self.assertRegex(readme, r"(?m)^\d+\. %s\n-+$" % heading)
        self.assertIn("LICENSE.txt", readme)

    def test_changes_are_newest_first_one_entry_a_release(self):
        versions = re.findall(r"^nuv-tools (\d+)\.(\d+)\.(\d+)$", read("CHANGES"), re.M)
        self.assertTrue(versions)
        numbers = [tuple(int(p) for p in v) for v in versions]
        self.assertEqual(numbers, sorted(set(numbers), reverse=True))
        project = re.search(r"^project\(\S+ VERSION ([0-9.]+)", read("CMakeLists.txt"), re.M).group(1)
        self.assertEqual(".".join(versions[0]), project)


if __name__ == "__main__":
    unittest.main()
