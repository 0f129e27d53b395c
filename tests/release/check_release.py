#!/usr/bin/env python3
"""Builds the release twice, in two fresh build folders of different names,
and checks what a user downloads:

- both builds give the same zip and the same SHA256SUMS, byte for byte, and
  SHA256SUMS names the zip with its checksum;
- the zip's entries, in their order: the programs (nuvcheck.exe too when
  the tree has that target), the two Japanese texts, LICENSE.txt and
  CHANGES.txt, the samples under
  nuvconfs-sample/ and nothing else (no nuvconfs/, which would offer to
  replace the user's own sources), each dated SOURCE_DATE_EPOCH (or the
  commit's date), names in Shift-JIS with the UTF-8 name beside them;
- the texts: a UTF-8 byte-order mark, CR LF and nothing else as line end,
  and what windows/user_texts.py makes of docs/, CHANGES and LICENSE (the
  readme with its history of changes and where to ask, the reference as
  plain text);
- each program: a GUI program, no link time in its header, importing
  Windows's own DLLs only, its version resource in Japanese and in English
  (description, product, company, copyright of LICENSE, version), its icon
  of 16, 32, 48 and 256 pixels, and the manifest embedded in it (all read
  from its resources) with each element the tools rely on;
- no build folder's name inside any program.

Usage: check_release.py SOURCE_DIR WORK_DIR
"""
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import xml.etree.ElementTree as ET
import zipfile
import zlib

source_dir, work_dir = (os.path.abspath(p) for p in sys.argv[1:3])
sys.path.insert(0, os.path.join(source_dir, "windows"))
import user_texts  # noqa: E402  (the generator of the texts, from the tree checked)
OBJDUMP = "x86_64-w64-mingw32-objdump"
WINDRES = "x86_64-w64-mingw32-windres"
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def project_version():
    with open(os.path.join(source_dir, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"^project\(\S+ VERSION ([0-9.]+)", f.read(), re.M).group(1)


def build(folder):
    """Configures a fresh Windows build in |folder| and makes its release."""
    shutil.rmtree(folder, ignore_errors=True)
    subprocess.run(["cmake", "-S", source_dir, "-B", folder, "-G", "Ninja",
                    "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(source_dir, "cmake", "mingw-w64-x86_64.cmake"),
                    "-DCMAKE_BUILD_TYPE=MinSizeRel", "-DBUILD_TESTING=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", folder, "--target", "release"], check=True,
                   stdout=subprocess.DEVNULL)


def has_target(folder, name):
    out = subprocess.run(["ninja", "-C", folder, "-t", "targets", "all"], check=True,
                         capture_output=True, text=True).stdout
    return re.search(r"^%s: phony$" % re.escape(name), out, re.M) is not None


def expected_epoch():
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    out = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"], check=True,
                         capture_output=True, text=True).stdout
    return int(out)


# --- the PE file, read by hand: header fields and the embedded manifest ---

def pe_sections(image):
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise ValueError("no PE signature")
    count, stamp = struct.unpack_from("<HI", image, pe + 6)
    optional_size = struct.unpack_from("<H", image, pe + 20)[0]
    optional = pe + 24
    magic, = struct.unpack_from("<H", image, optional)
    subsystem, = struct.unpack_from("<H", image, optional + 68)
    directories = optional + (112 if magic == 0x20B else 96)
    resource_rva, resource_size = struct.unpack_from("<II", image, directories + 2 * 8)
    sections = []
    for i in range(count):
        at = optional + optional_size + 40 * i
        vsize, rva, raw_size, raw = struct.unpack_from("<IIII", image, at + 8)
        sections.append((rva, max(vsize, raw_size), raw))
    return stamp, subsystem, resource_rva, sections


def rva_offset(sections, rva):
    for start, size, raw in sections:
        if start <= rva < start + size:
            return raw + rva - start
    raise ValueError("RVA 0x%x in no section" % rva)


def resource(image, type_id, name_id):
    """The bytes of the first language of resource |type_id|/|name_id|."""
    _, _, root_rva, sections = pe_sections(image)
    root = rva_offset(sections, root_rva)

    def entries(directory):
        named, ids = struct.unpack_from("<HH", image, root + directory + 12)
        for i in range(named + ids):
            yield struct.unpack_from("<II", image, root + directory + 16 + 8 * i)

    def child(directory, wanted):
        for name, target in entries(directory):
            if wanted is None or name == wanted:
                return target
        return None

    level = child(0, type_id)
    if level is None or not level & 0x80000000:
        return None
    level = child(level & 0x7FFFFFFF, name_id)
    if level is None or not level & 0x80000000:
        return None
    leaf = child(level & 0x7FFFFFFF, None)
    if leaf is None or leaf & 0x80000000:
        return None
    data_rva, size = struct.unpack_from("<II", image, root + leaf)
    at = rva_offset(sections, data_rva)
    return image[at:at + size]


def version_blocks(data, at=0, end=None):
    """The children of the VS_VERSIONINFO node at |at|: (key, value, children
    offset, end) for each, the value a string for a text node."""
    end = len(data) if end is None else end
    while at + 6 <= end:
        length, value_length, kind = struct.unpack_from("<HHH", data, at)
        if length == 0:
            break
        key_end = at + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[at + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        value_size = value_length * 2 if kind == 1 else value_length
        value = data[value_at:value_at + value_size]
        if kind == 1:
            value = value.decode("utf-16-le").rstrip("\0")
        children = (value_at + value_size + 3) & ~3
        yield key, value, children, at + length
        at = (at + length + 3) & ~3


def version_strings(data):
    """{language block ("041104B0"): {name: value}} and the Translation
    pairs of a version resource."""
    tables, translations = {}, []
    for key, _, children, end in version_blocks(data):
        if key != "VS_VERSION_INFO":
            continue
        for info, value, info_children, info_end in version_blocks(data, children, end):
            if info == "StringFileInfo":
                for block, _, strings_at, block_end in version_blocks(data, info_children, info_end):
                    tables[block] = {name: text for name, text, _, _ in
                                     version_blocks(data, strings_at, block_end)}
            elif info == "VarFileInfo":
                for name, pairs, _, _ in version_blocks(data, info_children, info_end):
                    if name == "Translation":
                        translations = [struct.unpack_from("<HH", pairs, i)
                                        for i in range(0, len(pairs), 4)]
    return tables, translations


def icon_sizes(image):
    """The pixel sizes of the first icon group (RT_GROUP_ICON 1), or None."""
    group = resource(image, 14, 1)
    if group is None or len(group) < 6:
        return None
    count, = struct.unpack_from("<H", group, 4)
    return sorted(group[6 + 14 * i] or 256 for i in range(count))


DESCRIPTIONS = {
    "nuvprep": ("NUV 設定ファイル コンパイラー", "NUV configuration compiler"),
    "nuvmarks": ("NUV しおりの作成", "NUV bookmark builder"),
    "nuvlink": ("NUV スタートアップへの登録", "NUV startup shortcut installer"),
    "nuvcheck": ("NUV 設定ファイルの点検", "NUV configuration source checker"),
}


def copyright_line():
    with open(os.path.join(source_dir, "LICENSE"), encoding="utf-8") as f:
        return re.search(r"^Copyright .*$", f.read(), re.M).group(0)


def check_version(tool, image, version):
    data = resource(image, 16, 1)
    if data is None:
        return fail("%s has no version resource (RT_VERSION 1)" % tool)
    tables, translations = version_strings(data)
    if translations != [(0x0411, 1200), (0x0409, 1200)]:
        fail("%s: the version resource's translations are %s" % (tool, translations))
    name = tool[:-4]
    for block, description in zip(("041104B0", "040904B0"), DESCRIPTIONS[name]):
        want = {"FileDescription": description, "ProductName": "nuv-tools",
                "CompanyName": "nuv-tools contributors", "LegalCopyright": copyright_line(),
                "FileVersion": version, "ProductVersion": version,
                "OriginalFilename": tool, "InternalName": name}
        got = tables.get(block, {})
        for key, value in want.items():
            if got.get(key) != value:
                fail("%s: %s of block %s is %r, want %r" % (tool, key, block, got.get(key), value))


ASM1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM3 = "{urn:schemas-microsoft-com:asm.v3}"
WS2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
WS2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
COMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


def check_manifest(tool, text):
    try:
        root = ET.fromstring(text)
    except ET.ParseError as error:
        return fail("%s: the embedded manifest is no XML (%s)" % (tool, error))
    if root.tag != ASM1 + "assembly":
        fail("%s: the manifest's root is %s" % (tool, root.tag))
    level = root.find(ASM3 + "trustInfo/" + ASM3 + "security/" + ASM3 +
                      "requestedPrivileges/" + ASM3 + "requestedExecutionLevel")
    if level is None or level.get("level") != "asInvoker" or level.get("uiAccess") != "false":
        fail("%s: the manifest asks for more than asInvoker" % tool)
    controls = [a for a in root.iterfind(ASM1 + "dependency/" + ASM1 + "dependentAssembly/" +
                                         ASM1 + "assemblyIdentity")
                if a.get("name") == "Microsoft.Windows.Common-Controls"]
    want = {"type": "win32", "version": "6.0.0.0", "processorArchitecture": "*",
            "publicKeyToken": "6595b64144ccf1df", "language": "*"}
    if len(controls) != 1 or any(controls[0].get(k) != v for k, v in want.items()):
        fail("%s: the manifest lacks the dependency on Common Controls 6.0.0.0" % tool)
    settings = root.find(ASM3 + "application/" + ASM3 + "windowsSettings")
    settings = settings if settings is not None else ET.Element("none")

    def setting(name):
        element = settings.find(name)
        return None if element is None else (element.text or "").strip()

    if setting(WS2005 + "dpiAware") != "true/pm":
        fail("%s: dpiAware is %r, want true/pm" % (tool, setting(WS2005 + "dpiAware")))
    awareness = [v.strip() for v in (setting(WS2016 + "dpiAwareness") or "").split(",")]
    if awareness[0] != "PerMonitorV2":
        fail("%s: dpiAwareness is %r, want PerMonitorV2 first" % (tool, awareness))
    if setting(WS2016 + "longPathAware") != "true":
        fail("%s: longPathAware is %r, want true" % (tool, setting(WS2016 + "longPathAware")))
    if setting(WS2016 + "activeCodePage") is not None:
        fail("%s: the manifest sets activeCodePage; the tools' texts are CP932" % tool)
    listed = {os_.get("Id") for os_ in root.iterfind(COMPAT + "compatibility/" + COMPAT +
                                                    "application/" + COMPAT + "supportedOS")}
    for guid, name in SUPPORTED_OS.items():
        if guid not in listed:
            fail("%s: the manifest does not name %s" % (tool, name))


def system_dll(name):
    return name in {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "ole32.dll",
                    "oleaut32.dll", "advapi32.dll", "comctl32.dll", "comdlg32.dll",
                    "shlwapi.dll", "version.dll", "msvcrt.dll", "ucrtbase.dll"} or \
        re.fullmatch(r"api-ms-win-crt-[a-z0-9-]+\.dll", name) is not None


def check_program(tool, image, path, version, build_dirs):
    try:
        stamp, subsystem, _, _ = pe_sections(image)
    except (ValueError, struct.error) as error:
        return fail("%s: no PE file (%s)" % (tool, error))
    if subsystem != 2:
        fail("%s: subsystem %d, not a Windows GUI program" % (tool, subsystem))
    if stamp != 0:
        fail("%s: the PE header holds the link time %d" % (tool, stamp))
    for folder in build_dirs + [source_dir]:
        for form in (folder, folder.replace("/", "\\")):
            if form.encode() in image:
                fail("%s holds the build machine's folder %s" % (tool, form))
    headers = subprocess.run([OBJDUMP, "-p", path], capture_output=True, text=True).stdout
    dlls = [d.lower() for d in re.findall(r"^\s*DLL Name: (\S+)", headers, re.M)]
    if not dlls:
        fail("%s lists no imported DLL" % tool)
    for dll in dlls:
        if not system_dll(dll):
            fail("%s imports %s, which is not a system DLL" % (tool, dll))
    manifest = resource(image, 24, 1)
    if manifest is None:
        fail("%s has no manifest resource (RT_MANIFEST 1)" % tool)
    else:
        check_manifest(tool, manifest)
    rc = subprocess.run([WINDRES, "-i", path, "-O", "rc"], capture_output=True, text=True).stdout
    if "FILEVERSION %s, 0" % version.replace(".", ", ") not in rc:
        fail("%s's version resource lacks FILEVERSION %s" % (tool, version))
    check_version(tool, image, version)
    sizes = icon_sizes(image)
    if sizes != [16, 32, 48, 256]:
        fail("%s: the icon holds the sizes %s, want 16, 32, 48 and 256" % (tool, sizes))


def check_text(name, data, want):
    if not data.startswith(b"\xef\xbb\xbf"):
        fail("%s does not begin with the UTF-8 byte-order mark" % name)
    body = data[3:]
    if re.search(rb"(?<!\r)\n|\r(?!\n)", body):
        fail("%s has a line end other than CR LF" % name)
    if not body.endswith(b"\r\n"):
        fail("%s does not end with CR LF" % name)
    try:
        body.decode("utf-8")
    except UnicodeDecodeError as error:
        fail("%s is no UTF-8 (%s)" % (name, error))
    if body.replace(b"\r\n", b"\n") != want.encode("utf-8"):
        fail("%s is not what windows/user_texts.py writes" % name)


def unicode_path(extra):
    """The UTF-8 name of an Info-ZIP Unicode Path field in |extra|, or None."""
    at = 0
    while at + 4 <= len(extra):
        tag, size = struct.unpack_from("<HH", extra, at)
        if tag == 0x7075 and size >= 5 and extra[at + 4] == 1:
            return struct.unpack_from("<I", extra, at + 5)[0], extra[at + 9:at + 4 + size]
        at += 4 + size
    return None


def main():
    version = project_version()
    package = "nuv-tools-%s-win64.zip" % version
    # Two folders whose names differ in length, so that a build path inside
    # a program would also move the bytes after it.
    folders = [os.path.join(work_dir, "a"), os.path.join(work_dir, "second-build")]
    started = time.time()
    for folder in folders:
        build(folder)
    print("two release builds in %.0f s" % (time.time() - started))

    zips, sums = [], []
    for folder in folders:
        with open(os.path.join(folder, package), "rb") as f:
            zips.append(f.read())
        with open(os.path.join(folder, "SHA256SUMS"), "rb") as f:
            sums.append(f.read())
    if zips[0] != zips[1]:
        fail("the two builds gave different zips")
    if sums[0] != sums[1]:
        fail("the two builds gave different SHA256SUMS")
    want_sums = "%s  %s\n" % (hashlib.sha256(zips[0]).hexdigest(), package)
    if sums[0] != want_sums.encode():
        fail("SHA256SUMS is %r, want %r" % (sums[0], want_sums))

    programs = ["nuvprep", "nuvmarks", "nuvlink"]
    if has_target(folders[0], "nuvcheck"):
        programs.append("nuvcheck")
    samples = sorted(os.listdir(os.path.join(source_dir, "examples", "nuvconfs")))
    def source(path):
        with open(os.path.join(source_dir, path), encoding="utf-8") as f:
            return f.read()

    # The release check builds without NUV_PROJECT_URL: the readme says where
    # the source code is.
    texts = {"はじめにお読みください.txt": user_texts.readme_text(
                 source("docs/はじめにお読みください.txt"), source("CHANGES"), ""),
             "設定ファイルの書き方.txt": user_texts.plain_text(source("docs/sources.md")),
             "LICENSE.txt": source("LICENSE"), "CHANGES.txt": source("CHANGES")}
    top = sorted([p + ".exe" for p in programs] + list(texts))
    want = top + ["nuvconfs-sample/" + s for s in samples]

    path = os.path.join(folders[0], package)
    with zipfile.ZipFile(path) as archive:
        infos = archive.infolist()
        # Without the UTF-8 flag zipfile decodes a name as code page 437.
        names = []
        for info in infos:
            raw = info.orig_filename.encode("cp437")
            if info.flag_bits & 0x800:
                fail("%r carries the UTF-8 flag; Explorer before Windows 10 ignores it" % raw)
                raw = info.orig_filename.encode("utf-8")
            name = raw.decode("cp932")
            names.append(name)
            field = unicode_path(info.extra)
            if raw.isascii():
                if field is not None:
                    fail("%s has a Unicode name field it does not need" % name)
            elif field is None or field[1] != name.encode("utf-8") or field[0] != zlib.crc32(raw):
                fail("%s lacks its UTF-8 name in a Unicode Path field" % name)
        if names != want:
            fail("entries are %s, want %s" % (names, want))
        if any(n.startswith("nuvconfs/") for n in names):
            fail("the zip holds nuvconfs/, which would replace the user's own sources")
        epoch = time.gmtime(max(expected_epoch(), 315532800))
        date = (epoch.tm_year, epoch.tm_mon, epoch.tm_mday, epoch.tm_hour, epoch.tm_min,
                epoch.tm_sec // 2 * 2)
        for name, info in zip(names, infos):
            if info.date_time != date:
                fail("%s is dated %s, want %s" % (name, info.date_time, date))
        bad = archive.testzip()
        if bad is not None:
            fail("%s fails its CRC" % bad)
        contents = {name: archive.read(info) for name, info in zip(names, infos)}

    for name, text in texts.items():
        if name in contents:
            check_text(name, contents[name], text)
    readme = contents.get("はじめにお読みください.txt", b"").decode("utf-8", "replace")
    for heading in ("著作権と配布条件", "免責事項", "更新履歴", "問い合わせ"):
        if not re.search(r"^\d+\. %s\r$" % heading, readme, re.M):
            fail("the readme has no section %s" % heading)
    for sample in samples:
        with open(os.path.join(source_dir, "examples", "nuvconfs", sample), "rb") as f:
            if contents.get("nuvconfs-sample/" + sample) != f.read():
                fail("nuvconfs-sample/%s differs from examples/nuvconfs/%s" % (sample, sample))
    for program in programs:
        tool = program + ".exe"
        if tool in contents:
            check_program(tool, contents[tool], os.path.join(folders[0], "release-files", tool),
                          version, folders)

    if failures:
        print("%d failures in %s" % (len(failures), path), file=sys.stderr)
        sys.exit(1)
    print("%s: %s; the same bytes from both builds" % (package, " ".join(names)))


if __name__ == "__main__":
    main()
