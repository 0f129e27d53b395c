#!/usr/bin/env python3
"""scripts/nuvrecord.py against records of one, two and five boxes, texts
holding TAB, LF and the record's own separators, a fourth field, and
records that break the format. Usage: test_nuvrecord.py SOURCE_DIR"""
import os
import subprocess
import sys
import unittest

SOURCE_DIR = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else os.getcwd()
sys.path.insert(0, os.path.join(SOURCE_DIR, "scripts"))
import nuvrecord  # noqa: E402

CAPTION = b"nuvprep 1.0.0"
FINISHED_SJIS = b"\x8fI\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd"  # 終了しました
FINISHED_UTF8 = "終了しました".encode("utf-8")


def field(data):
    return str(len(data)).encode() + b":" + data


def record(*boxes):
    return b"".join(b"".join(field(f) for f in box) + b"\n" for box in boxes)


class Parse(unittest.TestCase):
    def test_boxes_of_one_two_and_five(self):
        finished = [CAPTION, FINISHED_SJIS, FINISHED_UTF8]
        missing = [CAPTION, b"nuvconfs\\menu.user\n\x82\xf0\x8eQ\x8f\xc6\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1",
                   "nuvconfs\\menu.user\nを参照できません".encode("utf-8")]
        for boxes in ([finished], [missing, finished], [missing] * 4 + [finished]):
            with self.subTest(count=len(boxes)):
                self.assertEqual(nuvrecord.parse(record(*boxes)), boxes)

    def test_texts_holding_tab_lf_and_the_separators(self):
        texts = [b"a\tb", b"line\nline\n", b"12:34", b":", b"\n", b"3:abc\n", b"", b"\r\n\x00"]
        boxes = [[b"cap:tion\n", text, text] for text in texts]
        self.assertEqual(nuvrecord.parse(record(*boxes)), boxes)

    def test_fields_are_read_up_to_the_lf_whatever_their_number(self):
        boxes = [[CAPTION, FINISHED_SJIS, FINISHED_UTF8, b"64"], [CAPTION, b"x"], [CAPTION]]
        self.assertEqual(nuvrecord.parse(record(*boxes)), boxes)

    def test_empty_record_has_no_box(self):
        self.assertEqual(nuvrecord.parse(b""), [])

    def test_broken_records_are_refused(self):
        for data in (b"5:abc\n", b"3:abc", b"x:abc\n", b"3abc\n", b":abc\n", b"-1:a\n",
                     b"3:abc\n2:a", b"99999999999:a\n"):
            with self.subTest(data=data):
                with self.assertRaises(nuvrecord.RecordError):
                    nuvrecord.parse(data)


class Print(unittest.TestCase):
    def run_script(self, data):
        path = os.path.join(os.environ.get("TMPDIR", "/tmp"), "nuvrecord-test-%d.record" % os.getpid())
        with open(path, "wb") as f:
            f.write(data)
        try:
            return subprocess.run([sys.executable, os.path.join(SOURCE_DIR, "scripts", "nuvrecord.py"),
                                   path], capture_output=True)
        finally:
            os.remove(path)

    def test_prints_every_box_with_its_shown_text(self):
        data = record([CAPTION, b"nuvconfs\\menu.user\n\x82\xf0\x8eQ\x8f\xc6\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1",
                       "nuvconfs\\menu.user\nを参照できません".encode("utf-8"), b"48"],
                      [CAPTION, FINISHED_SJIS, FINISHED_UTF8])
        done = self.run_script(data)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, b"")
        self.assertEqual(done.stdout.decode("utf-8"),
                         '--- message box "nuvprep 1.0.0"\nnuvconfs\\menu.user\nを参照できません\n'
                         '--- message box "nuvprep 1.0.0"\n終了しました\n')

    def test_a_record_of_two_fields_shows_its_cp932_text(self):
        done = self.run_script(record([CAPTION, FINISHED_SJIS]))
        self.assertEqual(done.stdout.decode("utf-8"), '--- message box "nuvprep 1.0.0"\n終了しました\n')

    def test_a_broken_record_fails_and_says_where(self):
        done = self.run_script(b"3:ab")
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout, b"")
        self.assertIn(b"offset 0", done.stderr)


if __name__ == "__main__":
    unittest.main()
